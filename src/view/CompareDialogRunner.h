#pragma once

namespace padloom {

class CompareTool;

// Shows the Compare Movies dialog bound to a tool.
class CompareDialogRunner {
 public:
  virtual ~CompareDialogRunner() = default;
  // Shows the dialog over `tool` modally; returns once the dialog has hidden itself.
  virtual void Run(CompareTool& tool) = 0;
};

}  // namespace padloom
