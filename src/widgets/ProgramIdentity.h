#pragma once

// The program's names and version as the build sets them, in one place for the About box, the
// command line and the desktop integration.
namespace padloom {

// The project's version, "1.0".
inline constexpr char kProgramVersion[] = PADLOOM_VERSION;
// The desktop application id: the desktop entry's and the icon's file name, the metainfo's id.
inline constexpr char kApplicationId[] = PADLOOM_APP_ID;
// The installed command.
inline constexpr char kProgramCommand[] = "padloom";

// Names the running application after the program (name, version, organisation, desktop file)
// so that window systems find its desktop entry and icon. Needs the QGuiApplication to exist.
void SetApplicationIdentity();

}  // namespace padloom
