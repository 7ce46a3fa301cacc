// The real environment: variables, home and current folder, folder creation.
#pragma once

#include <string>

#include "core/device/ports.h"

namespace tempolaris {

class SystemHost : public HostPort {
 public:
  std::string GetEnvVar(const std::string& name) override;
  // HOME, or the password database's entry when HOME is unset or empty.
  std::string HomeDir() override;
  // Empty when the current folder cannot be determined.
  std::string CurrentDir() override;
  bool MakeFolder(const std::string& path) override;
};

}  // namespace tempolaris
