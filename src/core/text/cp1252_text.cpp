/*
 * Translates text between Windows-1252 and UTF-8 and tests whether UTF-8 text fits the smaller
 * set. Everything that reads UTF-8 steps through it with one strict decoder, which moves the
 * position only on success; the callers then either replace what fails or reject the whole text.
 * One table for 0x80..0x9F serves both directions, so a byte turned into UTF-8 comes back as the
 * same byte.
 */
#include "core/text/cp1252_text.h"

#include <array>

namespace tempolaris {
namespace {

// 0x80..0x9F; the five unassigned bytes map to the C1 controls, as Windows does.
constexpr std::array<char32_t, 32> kHighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The lead byte carries the length and the top bits, each following byte six more: 0x20AC becomes
// E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one UTF-8 sequence at pos; returns false on a malformed one.
bool NextCodePoint(std::string_view s, std::size_t& pos, char32_t& cp) {
  // The caller must ensure pos < s.size(). On failure pos stays put but cp may hold a partial
  // value, so it must not be used.
  const auto b0 = static_cast<unsigned char>(s[pos]);
  int extra = 0;
  char32_t min = 0;
  if (b0 < 0x80) {
    cp = b0;
    ++pos;
    return true;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, cp = b0 & 0x07, min = 0x10000;
  } else {
    return false;
  }
  if (pos + extra >= s.size()) {
    return false;
  }
  for (int i = 1; i <= extra; ++i) {
    const auto b = static_cast<unsigned char>(s[pos + i]);
    if ((b & 0xC0) != 0x80) {
      return false;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Refuses overlong forms, surrogates and values beyond Unicode. C0 80, for example, decodes to
  // 0, below the minimum of 0x80 for two bytes.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    return false;
  }
  pos += extra + 1;
  return true;
}

// The byte that holds cp in Windows-1252; false for a character it lacks.
bool Cp1252ByteOf(char32_t cp, unsigned char& byte) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
    byte = static_cast<unsigned char>(cp);
    return true;
  }
  // Code points 0x80..0x9F come here too: 0x81 is found in the table and keeps its byte, while
  // 0x80 is not, because that byte stands for 0x20AC.
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == cp) {
      byte = static_cast<unsigned char>(0x80 + i);
      return true;
    }
  }
  return false;
}

// C0 and C1 controls and DEL: none has a glyph, and a line break would split
// an entry of the settings file.
bool IsControl(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
}

}  // namespace

char32_t Cp1252ToCodePoint(unsigned char c) {
  if (c >= 0x80 && c < 0xA0) {
    return kHighControls[c - 0x80];
  }
  return c;
}

std::string Cp1252ToUtf8(std::string_view cp1252) {
  std::string out;
  // A lower bound only: a byte from 0x80 up takes two or three bytes in UTF-8.
  out.reserve(cp1252.size());
  for (const char c : cp1252) {
    AppendUtf8(out, Cp1252ToCodePoint(static_cast<unsigned char>(c)));
  }
  return out;
}

std::string Utf8ToCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t cp = 0;
    if (!NextCodePoint(utf8, pos, cp)) {
      // Skipping a single byte lets decoding resume at the next valid character. A cut-off E2 82
      // at the end gives two question marks, whereas a well-formed character without a
      // Windows-1252 byte gives one.
      out += '?';
      ++pos;
      continue;
    }
    unsigned char byte = 0;
    out += Cp1252ByteOf(cp, byte) ? static_cast<char>(byte) : '?';
  }
  return out;
}

bool IsPrintableCp1252(std::string_view utf8) {
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t cp = 0;
    unsigned char byte = 0;
    // Decoding must come first, as it sets cp and advances pos. The control test is needed besides
    // the byte lookup, which accepts controls such as a line break. Empty text passes.
    if (!NextCodePoint(utf8, pos, cp) || IsControl(cp) || !Cp1252ByteOf(cp, byte)) {
      return false;
    }
  }
  return true;
}

bool IsPrintableCp1252Besides(std::string_view utf8, std::string_view kept) {
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t cp = 0;
    if (!NextCodePoint(utf8, pos, cp)) {
      return false;
    }
    unsigned char byte = 0;
    const bool printable = !IsControl(cp) && Cp1252ByteOf(cp, byte);
    // Since printable characters have already passed, kept can only excuse control characters. A
    // tab passes if kept contains a tab anywhere; neither its place nor the number of tabs counts.
    if (!printable &&
        !(Cp1252ByteOf(cp, byte) && kept.find(static_cast<char>(byte)) != std::string_view::npos)) {
      return false;
    }
  }
  return true;
}

bool IsValidUtf8(std::string_view bytes) {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    char32_t cp = 0;
    if (!NextCodePoint(bytes, pos, cp)) {
      return false;
    }
  }
  return true;
}

}  // namespace tempolaris
