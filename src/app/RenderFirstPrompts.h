#pragma once

#include <functional>
#include <utility>

#include "common/Prompts.h"

namespace padloom {

// Prompts that run `before` and only then hand the box on to `inner`, so that the window behind a
// box shows the state the question is about.
class RenderFirstPrompts final : public Prompts {
 public:
  // `inner` must outlive these prompts; `before` is called once before every box.
  RenderFirstPrompts(Prompts& inner, std::function<void()> before)
      : m_inner(inner), m_before(std::move(before)) {}

  void Tell(const std::string& title, const std::string& text) override {
    m_before();
    m_inner.Tell(title, text);
  }
  bool Ask(const std::string& title, const std::string& text) override {
    m_before();
    return m_inner.Ask(title, text);
  }

 private:
  Prompts& m_inner;
  std::function<void()> m_before;
};

}  // namespace padloom
