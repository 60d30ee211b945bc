// The settings the show reads as they stand: the settings dialog's value
// holders, so a test run uses values that have not been saved.
#pragma once

#include <string>

namespace dalvane::core {

class LiveSettings {
 public:
  virtual ~LiveSettings() = default;
  virtual int DelaySeconds() const = 0;
  virtual int Speed() const = 0;
  virtual bool TransitionsOn() const = 0;
  virtual bool CaptionsOn() const = 0;
  virtual bool CaptionsVisible() const = 0;
  virtual std::string ImageDir() const = 0;
  virtual bool TestMode() const = 0;
};

}  // namespace dalvane::core
