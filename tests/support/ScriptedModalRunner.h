#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <deque>
#include <functional>
#include <string>

#include "widgets/ModalRunner.h"

namespace padloom::testing {

// Shows each dialog without blocking and acts in it as the user would, with the next scripted
// step. A step must leave the dialog hidden, as a real modal show ends only then.
class ScriptedModalRunner final : public ModalRunner {
 public:
  using Step = std::function<void(QDialog&)>;

  ~ScriptedModalRunner() override {
    EXPECT_TRUE(m_steps.empty()) << m_steps.size() << " scripted dialog steps never ran";
  }

  ScriptedModalRunner& Then(Step step) {
    m_steps.push_back(std::move(step));
    return *this;
  }
  int runs() const { return m_runs; }

  void Run(QDialog& dialog) override {
    ++m_runs;
    dialog.show();
    QApplication::processEvents();
    if (m_steps.empty()) {
      ADD_FAILURE() << "unexpected dialog " << dialog.objectName().toStdString();
      dialog.reject();
      return;
    }
    Step step = std::move(m_steps.front());
    m_steps.pop_front();
    step(dialog);
    QApplication::processEvents();
    if (dialog.isVisible()) {
      ADD_FAILURE() << "the dialog " << dialog.objectName().toStdString()
                    << " is still shown after its step";
      dialog.reject();
    }
  }

 private:
  std::deque<Step> m_steps;
  int m_runs = 0;
};

}  // namespace padloom::testing
