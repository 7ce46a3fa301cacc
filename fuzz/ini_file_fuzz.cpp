// Any bytes parse and serialize back unchanged; every read stays in bounds;
// a write changes what its own key reads and nothing else, also after the
// written file is parsed again.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "persistence/ini_file.h"

namespace tempolaris {
namespace {

constexpr std::size_t kMaxFileBytes = 8192;
constexpr std::size_t kMaxValueBytes = 3000;  // beyond the longest value a read returns
constexpr int kMaxWrites = 8;
constexpr std::size_t kMaxNameLength = 6;
// Names as the program and a hand-editor spell them: letters of both cases,
// an umlaut (Windows-1252), blanks and the program's punctuation. Never a
// character that makes a line a comment, a header or a second '='.
constexpr char kNameChars[] = "aAbB\xF6\xD6 -1";

using Probe = std::pair<std::string, std::string>;  // section, key

void Require(bool condition) {
  if (!condition) {
    std::abort();
  }
}

std::string Name(FuzzedDataProvider& in) {
  std::string name;
  const std::size_t length = in.ConsumeIntegralInRange<std::size_t>(1, kMaxNameLength);
  for (std::size_t i = 0; i < length; ++i) {
    name += kNameChars[in.ConsumeIntegralInRange<std::size_t>(0, sizeof kNameChars - 2)];
  }
  // A name of blanks alone is no name.
  return name.find_first_not_of(' ') == std::string::npos ? name + "a" : name;
}

// The name as the document matches it: trimmed, case-folded.
std::string Folded(const std::string& name) {
  const auto first = name.find_first_not_of(' ');
  const auto last = name.find_last_not_of(' ');
  std::string folded = name.substr(first, last - first + 1);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    } else if (c == '\xD6') {
      c = '\xF6';
    }
  }
  return folded;
}

bool IsPlainAscii(const std::string& value) {
  for (const char c : value) {
    if (c < 0x21 || c > 0x7E) {
      return false;
    }
  }
  return value.size() <= IniDocument::kMaxValueLength;
}

std::map<Probe, std::optional<std::string>> ReadAll(const IniDocument& doc,
                                                    const std::set<Probe>& probes) {
  std::map<Probe, std::optional<std::string>> values;
  for (const Probe& probe : probes) {
    const auto value = doc.Find(probe.first, probe.second);
    Require(!value || value->size() <= IniDocument::kMaxValueLength);
    values[probe] = value;
  }
  return values;
}

}  // namespace
}  // namespace tempolaris

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tempolaris;
  FuzzedDataProvider in(data, size);
  const std::string file = in.ConsumeRandomLengthString(kMaxFileBytes);
  IniDocument doc = IniDocument::Parse(file);
  Require(doc.Serialize() == file);

  std::set<Probe> probes;
  for (int i = 0; i < kMaxWrites && in.remaining_bytes() > 0; ++i) {
    const Probe spelled{Name(in), Name(in)};
    const Probe written{Folded(spelled.first), Folded(spelled.second)};
    probes.insert(written);
    const Probe other{Name(in), Name(in)};
    probes.insert({Folded(other.first), Folded(other.second)});
    const auto before = ReadAll(doc, probes);
    (void)doc.ReadInteger(spelled.first, spelled.second, 0);

    std::string expected;
    switch (in.ConsumeIntegralInRange(0, 2)) {
      case 0: {
        const std::string value = in.ConsumeRandomLengthString(kMaxValueBytes);
        doc.WriteString(spelled.first, spelled.second, value);
        expected = value;
        break;
      }
      case 1: {
        const auto value = in.ConsumeIntegral<std::int64_t>();
        doc.WriteInteger(spelled.first, spelled.second, value);
        expected = std::to_string(value);
        break;
      }
      default: {
        const bool value = in.ConsumeBool();
        doc.WriteBool(spelled.first, spelled.second, value);
        expected = value ? "1" : "0";
        break;
      }
    }

    const std::string bytes = doc.Serialize();
    IniDocument reread = IniDocument::Parse(bytes);
    Require(reread.Serialize() == bytes);
    const auto after = ReadAll(reread, probes);
    for (const auto& [probe, value] : after) {
      if (probe == written) {
        Require(value.has_value());
        Require(!IsPlainAscii(expected) || *value == expected);
      } else {
        Require(value == before.at(probe));
      }
    }
    doc = std::move(reread);
  }
  return 0;
}
