// An INI document that follows the Windows private-profile rules the settings
// file was made with: names match regardless of case and surrounding blanks,
// values are trimmed, integers may be decimal or hexadecimal, and a write
// touches only the one line it is about. The document never fails to parse;
// whatever it does not understand it keeps as it was.
//
// All names and values at the interface are Windows-1252. On disk a document
// keeps its own encoding and line-ending style, so a hand-edited UTF-8 file
// survives a write unchanged except for the written keys. The one exception:
// a Windows-1252 document that a write would leave well-formed UTF-8 (which
// Parse() takes as UTF-8) is turned into UTF-8 as a whole, so that every key
// still reads back what it did.
//
// It does no file I/O; see file_store.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tempolaris {

enum class IniEncoding { Cp1252, Utf8 };

class IniDocument {
 public:
  // Longest value a read returns, in characters.
  static constexpr std::size_t kMaxValueLength = 2047;

  // An empty document; it is written in Windows-1252 with LF line ends.
  IniDocument() = default;
  static IniDocument Parse(std::string_view bytes);
  std::string Serialize() const;

  IniEncoding encoding() const { return encoding_; }

  // The trimmed value, cut to kMaxValueLength; nullopt when the key is missing.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;

  // Every value the key has anywhere, with its section's case-folded name,
  // in file order, in one pass: a damaged file can hold a key twice in a
  // section, or in another one, where a read does not see it.
  std::vector<std::pair<std::string, std::string>> FindInEverySection(std::string_view key) const;

  // A missing key gives the default without its trailing blanks.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view default_value) const;
  // A missing, empty, non-numeric or out-of-range (int32) value gives the default.
  std::int32_t ReadInteger(std::string_view section, std::string_view key,
                           std::int32_t default_value) const;
  bool ReadBool(std::string_view section, std::string_view key, bool default_value) const;

  // Creates the section and the key when they are missing.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, std::int64_t value);
  void WriteBool(std::string_view section, std::string_view key, bool value);

 private:
  enum class LineKind { Other, Section, Key };

  struct Line {
    std::string text;      // in the file's encoding, without the line end
    std::string_view eol;  // "\n", "\r\n" or "" (a last line without one); static text
    LineKind kind = LineKind::Other;
    std::string folded_name;      // section or key name, trimmed and case-folded
    std::size_t value_start = 0;  // for a key: first byte after '='
  };

  void Classify(Line& line) const;
  std::optional<std::size_t> FindSection(std::string_view folded_section) const;
  std::optional<std::size_t> FindKey(std::string_view folded_section,
                                     std::string_view folded_key) const;
  std::size_t LastKeyOrHeader(std::size_t header) const;
  std::string ValueOf(const Line& line) const;
  void EndLine(Line& line) const;
  void InsertLine(std::size_t at, std::string text);
  // Writes the key; returns the text of the line it replaced, if any.
  std::string WriteLine(std::string_view section, std::string_view key, std::string_view value);
  void KeepHowTheFileReads();
  std::string ToFile(std::string_view cp1252) const;
  std::string_view DefaultEol() const;

  std::vector<Line> lines_;
  IniEncoding encoding_ = IniEncoding::Cp1252;
  bool utf8_bom_ = false;
  bool crlf_ = false;
};

// Parses an integer the way the settings file has always been read: decimal
// with an optional sign, or hexadecimal after "0x", "0X" or "$".
std::optional<std::int32_t> ParseIniInteger(std::string_view text);

}  // namespace tempolaris
