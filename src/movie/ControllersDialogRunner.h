#pragma once

namespace padloom {

class ControllersTool;

// Shows the Controllers dialog bound to a tool.
class ControllersDialogRunner {
 public:
  virtual ~ControllersDialogRunner() = default;
  // Shows the dialog over `tool` modally; returns once the dialog has hidden itself.
  virtual void Run(ControllersTool& tool) = 0;
};

}  // namespace padloom
