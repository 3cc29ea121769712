// Writes Padloom's demo movie, a version 1 SNES9x movie of empty input for two controllers, to the
// path given as the only argument.
#include <iostream>

#include "io/FileChannels.h"
#include "io/OsFileSystem.h"
#include "movie/DemoMovie.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: padloom_demo_movie <path of the movie to write>\n";
    return 2;
  }
  padloom::io::OsFileSystem files;
  padloom::io::FileChannels channels(files);
  if (const int error = padloom::WriteDemoMovie(channels, 1, argv[1]); error != 0) {
    std::cerr << "padloom_demo_movie: error " << error << " when writing " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
