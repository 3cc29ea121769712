#include "movie/ControllersTool.h"

#include "movie/ConversionTexts.h"
#include "movie/MovieConversion.h"

namespace padloom {

ControllersTool::ControllersTool(io::FileChannels& channels, Prompts& prompts, int source_channel)
    : m_channels(channels), m_prompts(prompts), m_source(source_channel) {}

void ControllersTool::Load(const PlayerSet& present, const std::string& file_text,
                           std::int32_t frame_count, std::int64_t controller_offset) {
  m_present = present;
  m_checked = present;
  m_current_text = PlayerList(present);
  m_file_text = file_text;
  m_frame_count = frame_count;
  m_controller_offset = controller_offset;
  // Convert opens enabled, so the movie can be copied with its own players at once; with no box
  // checked there is nothing to copy.
  m_convert_enabled = CountOf(m_checked) > 0;
}

void ControllersTool::SetChecked(int player, bool checked) {
  if (IsChecked(player) == checked) {
    return;
  }
  m_checked.at(Index(player)) = checked;
  ClickPlayer();
}

void ControllersTool::ClickPlayer() {
  m_convert_enabled = CanConvert(m_present, m_checked);
}

bool ControllersTool::ClickConvert() {
  if (!m_convert_enabled) {
    return false;
  }
  m_new_file_name =
      m_output_path.empty() ? ConvertedFileName(m_file_text, m_checked) : m_output_path;
  const ConversionOutcome outcome =
      MovieConversion(m_channels, m_source,
                      LayoutFor(m_controller_offset, m_frame_count, m_present), m_checked)
          .WriteCopy(m_new_file_name);
  if (outcome.ok()) {
    m_success = true;
  } else {
    m_prompts.Tell("", conversion_texts::FailureText(outcome, m_new_file_name));
  }
  // This click's outcome: Success stays set by an earlier copy that was written.
  return outcome.ok();
}

}  // namespace padloom
