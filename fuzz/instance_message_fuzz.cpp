// Whatever a peer sends, the decoder takes exactly one well-formed message
// and nothing else, and what it takes encodes back to the bytes it came from.
#include <QByteArray>
#include <cstdlib>

#include "qt_platform/instance_message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tempolaris::platform;
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const auto message = DecodeInstanceMessage(bytes);
  if (message.has_value() != (size == kInstanceMessageSize)) {
    std::abort();
  }
  if (message && EncodeInstanceMessage(message->first, message->second) != bytes) {
    std::abort();
  }
  return 0;
}
