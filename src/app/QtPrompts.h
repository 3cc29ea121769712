#pragma once

#include "common/Prompts.h"

class QWidget;

namespace padloom {

// Message boxes shown with QMessageBox over `parent`.
class QtPrompts final : public Prompts {
 public:
  explicit QtPrompts(QWidget* parent) : m_parent(parent) {}
  void Tell(const std::string& title, const std::string& text) override;
  bool Ask(const std::string& title, const std::string& text) override;

 private:
  QWidget* m_parent;
};

}  // namespace padloom
