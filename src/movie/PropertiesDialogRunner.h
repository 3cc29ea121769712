#pragma once

namespace padloom {

class PropertiesTool;

// Shows the Movie > Properties dialog bound to a tool.
class PropertiesDialogRunner {
 public:
  virtual ~PropertiesDialogRunner() = default;
  // Shows the dialog over `tool` (loaded already) modally; returns once the dialog has hidden
  // itself.
  virtual void Run(PropertiesTool& tool) = 0;
};

}  // namespace padloom
