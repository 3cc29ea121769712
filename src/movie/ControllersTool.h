#pragma once

#include <cstdint>
#include <string>

#include "common/Prompts.h"
#include "grid/PlayerSet.h"
#include "io/ChannelNumbers.h"
#include "io/FileChannels.h"

namespace padloom {

// The state and rules of the Controllers dialog, without widgets: the five player boxes, the
// Current File and Current Controllers texts, the Convert button's enabled state, and the
// dialog's public fields FrameCount, ControllerOffset, NewFileName and Success.
class ControllersTool {
 public:
  // As the dialog loads: every box checked, Convert enabled, Success false. The references must
  // outlive the tool; Convert copies the movie open on `source_channel`.
  ControllersTool(io::FileChannels& channels, Prompts& prompts,
                  int source_channel = io::kMovieChannel);

  // Prepares the dialog for the movie that holds `present`: its boxes are
  // checked, Current Controllers lists them, and Convert is enabled unless no box is checked.
  void Load(const PlayerSet& present, const std::string& file_text, std::int32_t frame_count,
            std::int64_t controller_offset);

  // The value of the box of `player` (1..5).
  bool IsChecked(int player) const { return m_checked.at(Index(player)); }
  // Sets the box of `player` (1..5); a change runs the box's Click behaviour.
  void SetChecked(int player, bool checked);
  // The Click behaviour of any box: Convert is enabled exactly when some box is checked and the
  // checked players differ from the current ones.
  void ClickPlayer();
  bool ConvertEnabled() const { return m_convert_enabled; }

  // The texts and fields as Load set them; NewFileName and Success as the last Convert left them.
  const std::string& FileText() const { return m_file_text; }
  const std::string& CurrentText() const { return m_current_text; }
  std::int32_t FrameCount() const { return m_frame_count; }
  std::int64_t ControllerOffset() const { return m_controller_offset; }
  const std::string& NewFileName() const { return m_new_file_name; }
  bool Success() const { return m_success; }

  // Makes Convert write its copy to `path` instead of the name that the file text and the checked
  // players give; an empty path restores that name.
  void SetOutputPath(const std::string& path) { m_output_path = path; }

  // The Click of Convert: writes the copy with the checked players and sets NewFileName. True when
  // this click wrote the copy (Success is set then), after which the dialog hides; false when a
  // failure was reported (the dialog stays) or Convert is disabled, whatever an earlier click did.
  bool ClickConvert();

 private:
  static std::size_t Index(int player) { return static_cast<std::size_t>(player - 1); }

  io::FileChannels& m_channels;
  Prompts& m_prompts;
  int m_source;
  PlayerSet m_checked{true, true, true, true, true};
  PlayerSet m_present{};
  bool m_convert_enabled = true;
  std::string m_file_text;
  std::string m_current_text;
  std::int32_t m_frame_count = 0;
  std::int64_t m_controller_offset = 0;
  std::string m_output_path;
  std::string m_new_file_name;
  bool m_success = false;
};

}  // namespace padloom
