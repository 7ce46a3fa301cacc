#include "persistence/ini_file.h"

#include <algorithm>
#include <limits>

#include "core/text/cp1252_text.h"

namespace tempolaris {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kLf = "\n";
constexpr std::string_view kCrLf = "\r\n";
constexpr int kHexBase = 16;
constexpr int kDecimalBase = 10;
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
// Any magnitude beyond int32 is out of range; stop accumulating there.
constexpr std::int64_t kMagnitudeLimit = kInt32Max + 1;

std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) {
    return {};
  }
  const auto last = s.find_last_not_of(kBlanks);
  return s.substr(first, last - first + 1);
}

std::string_view TrimRight(std::string_view s) {
  const auto last = s.find_last_not_of(kBlanks);
  return last == std::string_view::npos ? std::string_view{} : s.substr(0, last + 1);
}

// Upper-case letters of Windows-1252 that have a lower-case partner: ASCII,
// Latin-1 and the four pairs in the 0x80..0x9F block.
char FoldChar(char c) {
  const auto b = static_cast<unsigned char>(c);
  constexpr unsigned char kCaseOffset = 0x20;
  if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7)) {
    return static_cast<char>(b + kCaseOffset);
  }
  switch (b) {
    case 0x8A:  // S caron
    case 0x8C:  // OE
    case 0x8E:  // Z caron
      return static_cast<char>(b + 0x10);
    case 0x9F:  // Y diaeresis
      return static_cast<char>(0xFF);
    default:
      return c;
  }
}

std::string FoldName(std::string_view cp1252) {
  std::string folded;
  for (const char c : Trim(cp1252)) {
    folded += FoldChar(c);
  }
  return folded;
}

// Converts UTF-8 to Windows-1252 only when nothing is lost on the way.
std::optional<std::string> Utf8ToCp1252Exactly(std::string_view utf8) {
  std::string cp1252 = Utf8ToCp1252(utf8);
  if (Cp1252ToUtf8(cp1252) != utf8) {
    return std::nullopt;
  }
  return cp1252;
}

bool HasNonAscii(std::string_view bytes) {
  return std::any_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// A line break inside a value would split it into lines of its own and could
// plant keys; the file is line-based, so breaks and NULs become blanks.
std::string SingleLine(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c == '\r' || c == '\n' || c == '\0') {
      c = ' ';
    }
  }
  return out;
}

int DigitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') {
    value = c - '0';
  } else if (c >= 'a' && c <= 'f') {
    value = c - 'a' + kDecimalBase;
  } else if (c >= 'A' && c <= 'F') {
    value = c - 'A' + kDecimalBase;
  }
  return value < base ? value : -1;
}

}  // namespace

std::optional<std::int32_t> ParseIniInteger(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = kDecimalBase;
  if (text.starts_with("0x") || text.starts_with("0X")) {
    base = kHexBase;
    text.remove_prefix(2);
  } else if (text.starts_with('$')) {
    base = kHexBase;
    text.remove_prefix(1);
  }
  if (text.empty()) {
    return std::nullopt;
  }
  std::int64_t magnitude = 0;
  for (const char c : text) {
    const int digit = DigitValue(c, base);
    if (digit < 0) {
      return std::nullopt;
    }
    magnitude = magnitude * base + digit;
    if (magnitude > kMagnitudeLimit) {
      return std::nullopt;
    }
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value < kInt32Min || value > kInt32Max) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

IniDocument IniDocument::Parse(std::string_view bytes) {
  IniDocument doc;
  if (bytes.starts_with(kUtf8Bom) && IsValidUtf8(bytes)) {
    doc.utf8_bom_ = true;
    doc.encoding_ = IniEncoding::Utf8;
    bytes.remove_prefix(kUtf8Bom.size());
  } else if (HasNonAscii(bytes) && IsValidUtf8(bytes)) {
    doc.encoding_ = IniEncoding::Utf8;
  }
  while (!bytes.empty()) {
    Line line;
    const auto newline = bytes.find('\n');
    std::string_view text = bytes.substr(0, newline);
    if (newline == std::string_view::npos) {
      bytes = {};
    } else {
      bytes.remove_prefix(newline + 1);
      line.eol = kLf;
      if (text.ends_with('\r')) {
        text.remove_suffix(1);
        line.eol = kCrLf;
      }
    }
    line.text = text;
    doc.Classify(line);
    doc.lines_.push_back(std::move(line));
  }
  doc.crlf_ = !doc.lines_.empty() && doc.lines_.front().eol == kCrLf;
  return doc;
}

std::string IniDocument::Serialize() const {
  std::string out = utf8_bom_ ? std::string(kUtf8Bom) : std::string();
  for (const Line& line : lines_) {
    out += line.text;
    out += line.eol;
  }
  return out;
}

void IniDocument::Classify(Line& line) const {
  line.kind = LineKind::Other;
  line.folded_name.clear();
  line.value_start = 0;
  const std::string_view trimmed = Trim(line.text);
  std::string_view name;
  if (trimmed.starts_with('[')) {
    const auto close = trimmed.rfind(']');
    if (close == std::string_view::npos) {
      return;
    }
    line.kind = LineKind::Section;
    name = trimmed.substr(1, close - 1);
  } else if (trimmed.starts_with(';') || trimmed.starts_with('#')) {
    return;
  } else {
    const std::string_view text = line.text;
    const auto equals = text.find('=');
    if (equals == std::string_view::npos || Trim(text.substr(0, equals)).empty()) {
      return;
    }
    line.kind = LineKind::Key;
    line.value_start = equals + 1;
    name = text.substr(0, equals);
  }
  if (encoding_ == IniEncoding::Cp1252) {
    line.folded_name = FoldName(name);
    return;
  }
  // A name with characters outside Windows-1252 can never be asked for; an
  // empty folded name keeps it from matching.
  const auto cp1252 = Utf8ToCp1252Exactly(name);
  if (cp1252) {
    line.folded_name = FoldName(*cp1252);
  }
}

std::optional<std::size_t> IniDocument::FindSection(std::string_view folded_section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind == LineKind::Section && lines_[i].folded_name == folded_section) {
      return i;
    }
  }
  return std::nullopt;
}

std::optional<std::size_t> IniDocument::FindKey(std::string_view folded_section,
                                                std::string_view folded_key) const {
  bool in_section = false;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const Line& line = lines_[i];
    if (line.kind == LineKind::Section) {
      in_section = line.folded_name == folded_section;
    } else if (in_section && line.kind == LineKind::Key && line.folded_name == folded_key) {
      return i;
    }
  }
  return std::nullopt;
}

std::size_t IniDocument::LastKeyOrHeader(std::size_t header) const {
  std::size_t last = header;
  for (std::size_t i = header + 1; i < lines_.size(); ++i) {
    if (lines_[i].kind == LineKind::Section) {
      break;
    }
    if (lines_[i].kind == LineKind::Key) {
      last = i;
    }
  }
  return last;
}

std::string IniDocument::ValueOf(const Line& line) const {
  const std::string_view raw = Trim(std::string_view(line.text).substr(line.value_start));
  std::string value = encoding_ == IniEncoding::Utf8 ? Utf8ToCp1252(raw) : std::string(raw);
  if (value.size() > kMaxValueLength) {
    value.resize(kMaxValueLength);
  }
  return value;
}

std::optional<std::string> IniDocument::Find(std::string_view section, std::string_view key) const {
  const std::string folded_section = FoldName(section);
  const std::string folded_key = FoldName(key);
  if (folded_key.empty()) {
    return std::nullopt;
  }
  const auto index = FindKey(folded_section, folded_key);
  if (!index) {
    return std::nullopt;
  }
  return ValueOf(lines_[*index]);
}

std::vector<std::pair<std::string, std::string>> IniDocument::FindInEverySection(
    std::string_view key) const {
  const std::string folded_key = FoldName(key);
  std::vector<std::pair<std::string, std::string>> found;
  const std::string* section = nullptr;
  for (const Line& line : lines_) {
    if (line.kind == LineKind::Section) {
      section = &line.folded_name;
    } else if (section != nullptr && line.kind == LineKind::Key && !folded_key.empty() &&
               line.folded_name == folded_key) {
      found.emplace_back(*section, ValueOf(line));
    }
  }
  return found;
}

std::string IniDocument::ReadString(std::string_view section, std::string_view key,
                                    std::string_view default_value) const {
  auto value = Find(section, key);
  return value ? std::move(*value) : std::string(TrimRight(default_value));
}

std::int32_t IniDocument::ReadInteger(std::string_view section, std::string_view key,
                                      std::int32_t default_value) const {
  const auto value = Find(section, key);
  if (!value) {
    return default_value;
  }
  return ParseIniInteger(*value).value_or(default_value);
}

bool IniDocument::ReadBool(std::string_view section, std::string_view key,
                           bool default_value) const {
  return ReadInteger(section, key, default_value ? 1 : 0) != 0;
}

std::string IniDocument::ToFile(std::string_view cp1252) const {
  return encoding_ == IniEncoding::Utf8 ? Cp1252ToUtf8(cp1252) : std::string(cp1252);
}

std::string_view IniDocument::DefaultEol() const {
  return crlf_ ? kCrLf : kLf;
}

void IniDocument::EndLine(Line& line) const {
  if (!line.eol.empty()) {
    return;
  }
  // A CR at the end of the text would be taken as half of a CRLF line end;
  // a CRLF after it keeps it in the text, where it was read.
  line.eol = line.text.ends_with('\r') ? kCrLf : DefaultEol();
}

void IniDocument::InsertLine(std::size_t at, std::string text) {
  if (at > 0) {
    // Only the last line can lack a line end; a line after it must not be glued on.
    EndLine(lines_[at - 1]);
  }
  Line line;
  line.text = std::move(text);
  line.eol = DefaultEol();
  Classify(line);
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

void IniDocument::WriteString(std::string_view section, std::string_view key,
                              std::string_view value) {
  const std::string replaced = WriteLine(section, key, value);
  // Only bytes above ASCII, or the loss of a line that was not UTF-8, can make
  // the file well-formed UTF-8 with something beyond ASCII.
  if (HasNonAscii(section) || HasNonAscii(key) || HasNonAscii(value) || !IsValidUtf8(replaced)) {
    KeepHowTheFileReads();
  }
}

void IniDocument::KeepHowTheFileReads() {
  if (encoding_ != IniEncoding::Cp1252) {
    return;  // what a write adds to a UTF-8 file is UTF-8
  }
  // The file as Serialize() gives it is UTF-8 exactly when each line is:
  // the line ends are ASCII.
  bool beyond_ascii = false;
  for (const Line& line : lines_) {
    if (!IsValidUtf8(line.text)) {
      return;
    }
    beyond_ascii = beyond_ascii || HasNonAscii(line.text);
  }
  if (!beyond_ascii) {
    return;
  }
  // Parse() would take these bytes as UTF-8 and read every line beyond ASCII
  // differently. In UTF-8 each Windows-1252 character has a spelling of its
  // own, so every line reads back as it did.
  encoding_ = IniEncoding::Utf8;
  for (Line& line : lines_) {
    line.text = Cp1252ToUtf8(line.text);
    Classify(line);
  }
}

std::string IniDocument::WriteLine(std::string_view section, std::string_view key,
                                   std::string_view value) {
  const std::string file_value = ToFile(SingleLine(value));
  const std::string folded_section = FoldName(section);
  if (const auto index = FindKey(folded_section, FoldName(key))) {
    // Keep the line's own spelling of the key and its spacing around '='.
    Line& line = lines_[*index];
    const std::string_view old_value = std::string_view(line.text).substr(line.value_start);
    const auto blanks = std::min(old_value.find_first_not_of(kBlanks), old_value.size());
    std::string replaced = std::move(line.text);
    line.text = replaced.substr(0, line.value_start + blanks) + file_value;
    Classify(line);
    return replaced;
  }
  const std::string key_line = ToFile(SingleLine(key)) + "=" + file_value;
  if (const auto header = FindSection(folded_section)) {
    InsertLine(LastKeyOrHeader(*header) + 1, key_line);
    return {};
  }
  if (!lines_.empty() && !Trim(lines_.back().text).empty()) {
    InsertLine(lines_.size(), "");
  }
  std::string header(1, '[');
  header += ToFile(SingleLine(section));
  header += ']';
  InsertLine(lines_.size(), std::move(header));
  InsertLine(lines_.size(), key_line);
  return {};
}

void IniDocument::WriteInteger(std::string_view section, std::string_view key, std::int64_t value) {
  WriteString(section, key, std::to_string(value));
}

void IniDocument::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

}  // namespace tempolaris
