#include "sound/alsa_messages.h"

#include <dlfcn.h>

#include <mutex>

namespace tempolaris {
namespace {

// SDL loads libasound at run time; so does this, rather than adding a link
// dependency for one call. The library stays loaded, so the handler outlives
// SDL unloading it between devices.
constexpr char kAlsaLibrary[] = "libasound.so.2";
constexpr char kSetHandler[] = "snd_lib_error_set_handler";

// The shape of snd_lib_error_handler_t.
void Discard(const char*, int, const char*, int, const char*, ...) {}

using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetHandler = int (*)(ErrorHandler);

}  // namespace

void SilenceAlsaMessages() {
  static std::once_flag once;
  std::call_once(once, [] {
    void* library = dlopen(kAlsaLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      return;
    }
    if (auto set = reinterpret_cast<SetHandler>(dlsym(library, kSetHandler))) {
      set(&Discard);
    }
  });
}

}  // namespace tempolaris
