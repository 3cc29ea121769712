// Writing a file whole beside its name, on real files: the name only ever holds the earlier file
// or the complete new one, an unnamed file where the system has them, a hidden one where it
// refuses them, and the hidden files of a stopped replacement cleared away the next time.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "io/FileChannels.h"
#include "io/FileError.h"
#include "io/FileReplacement.h"
#include "io/OsFileSystem.h"
#include "support/FaultyFileSystem.h"
#include "support/FolderImage.h"
#include "support/TempDir.h"

namespace padloom::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kChannel = 5;
// The old content is longer than the new, 3000 bytes against 6, so a file written over in place
// without a cut would show its old tail.
const Bytes kOld(3000, 0x4F);
const Bytes kNew = {0x4E, 0x45, 0x57, 0x00, 0xFF, 0x01};

// What one test works on. The order of the members matters: `files` needs `posix`, `channels`
// needs `files`, and `target` needs `dir`. A replacement declared after its Place is destroyed
// before it, while the channels it uses still exist.
struct Place {
  TempDir dir;
  io::OsFileSystem posix;
  FaultyFileSystem files{posix};
  io::FileChannels channels{files};
  std::string target = dir.File("t.smv");
};

// What the folder holds after the new file took the name: the earlier image with `name` holding
// kNew.
FolderImage WithNew(FolderImage image, const std::string& name) {
  // Adds the entry or takes the place of an earlier one. The image came by value, so the caller's
  // copy stays as it was.
  image[name] = FolderEntry{"file", kNew, ""};
  return image;
}

// How the new file is held while it is written: unnamed, or under a hidden name because the
// system refused an unnamed one with `refusal`.
struct WayRow {
  const char* name;
  int refusal;  // 0: unnamed files are not refused
};

void PrintTo(const WayRow& row, std::ostream* out) {
  *out << row.name;
}

class ReplacementWayTest : public ::testing::TestWithParam<WayRow> {};

TEST_P(ReplacementWayTest, TheNameHoldsTheEarlierFileUntilCommitThenTheWholeNewOne) {
  const WayRow& row = GetParam();
  Place place;
  // Only the unnamed way depends on what the folder's file system offers; the rows with a refusal
  // take the hidden way anywhere.
  if (row.refusal == 0 && !HasUnnamedFiles(place.dir.path())) {
    GTEST_SKIP() << "this folder's file system has no unnamed files";
  }
  WriteFileBytes(place.target, kOld);
  // A second file beside the target, so that the comparisons also catch harm to a neighbour.
  WriteFileBytes(place.dir.File("other.smv"), kOld);
  const FolderImage before = ImageOf(place.dir.path());
  if (row.refusal != 0) {
    place.files.RefuseUnnamedFiles(row.refusal);
  }

  io::FileReplacement replacement(place.channels, kChannel, place.target);
  ASSERT_EQ(replacement.Begin(), io::kNoError);
  ASSERT_EQ(place.channels.WriteSpan(kChannel, 1, kNew), io::kNoError);
  // Without the flush the bytes could still be held by the channel, and the image would not show
  // kNew in the hidden file.
  ASSERT_EQ(place.channels.Flush(kChannel), io::kNoError);
  FolderImage writing = before;
  if (row.refusal != 0) {
    // The hidden name is a dot, the target's name, ".padloom-" and a number; in this fresh folder
    // the number is 0.
    writing[".t.smv.padloom-0"] = FolderEntry{"file", kNew, ""};
  }
  EXPECT_EQ(ImageOf(place.dir.path()), writing)
      << "while it is written the new file has no name, or only its hidden one";

  ASSERT_EQ(replacement.Commit(), io::kNoError);
  EXPECT_FALSE(place.channels.IsOpen(kChannel));
  EXPECT_EQ(ImageOf(place.dir.path()), WithNew(before, "t.smv"));
}

TEST_P(ReplacementWayTest, ADiscardedFileLeavesTheFolderAsItWas) {
  const WayRow& row = GetParam();
  Place place;
  if (row.refusal == 0 && !HasUnnamedFiles(place.dir.path())) {
    GTEST_SKIP() << "this folder's file system has no unnamed files";
  }
  WriteFileBytes(place.target, kOld);
  const FolderImage before = ImageOf(place.dir.path());
  if (row.refusal != 0) {
    place.files.RefuseUnnamedFiles(row.refusal);
  }
  {
    // There is no Commit here, so the end of this scope destroys a begun replacement, which must
    // close the channel and take the new file away.
    io::FileReplacement replacement(place.channels, kChannel, place.target);
    ASSERT_EQ(replacement.Begin(), io::kNoError);
    ASSERT_EQ(place.channels.WriteSpan(kChannel, 1, kNew), io::kNoError);
  }
  EXPECT_FALSE(place.channels.IsOpen(kChannel));
  EXPECT_EQ(ImageOf(place.dir.path()), before);
}

// These three errors count as a refusal of unnamed files and send Begin to the hidden name; the
// next test shows that ENOSPC does not.
INSTANTIATE_TEST_SUITE_P(Ways, ReplacementWayTest,
                         ::testing::Values(WayRow{"Unnamed", 0},
                                           WayRow{"HiddenOnAFileSystemWithout", EOPNOTSUPP},
                                           WayRow{"HiddenOnAnOldKernel", EISDIR},
                                           WayRow{"HiddenWhereTheFlagIsUnknown", EINVAL}),
                         [](const ::testing::TestParamInfo<WayRow>& info) {
                           return std::string(info.param.name);
                         });

TEST(FileReplacement, AnUnnamedFileRefusedForAnotherReasonIsReportedAndNothingIsCreated) {
  Place place;
  WriteFileBytes(place.target, kOld);
  const FolderImage before = ImageOf(place.dir.path());
  place.files.RefuseUnnamedFiles(ENOSPC);
  io::FileReplacement replacement(place.channels, kChannel, place.target);
  EXPECT_EQ(replacement.Begin(), io::kDiskFull) << "only a refusal of unnamed files falls back";
  EXPECT_FALSE(replacement);
  EXPECT_FALSE(place.channels.IsOpen(kChannel));
  EXPECT_EQ(ImageOf(place.dir.path()), before);
}

// A name in the folder before a replacement of "t.smv" begins, and whether it is one that an
// earlier, stopped replacement of that target left.
struct LeftOverRow {
  const char* name;
  bool left_over;
};

void PrintTo(const LeftOverRow& row, std::ostream* out) {
  *out << '"' << row.name << '"' << (row.left_over ? " is removed" : " is kept");
}

TEST(FileReplacement, BeginRemovesTheTargetsOwnLeftOversAndNothingElse) {
  // A left-over is the exact prefix ".t.smv.padloom-" followed by nothing but digits: "-17"
  // matches, while "-1x", a missing number and "-0.bak" do not. The comparison minds case.
  const LeftOverRow rows[] = {
      {".t.smv.padloom-0", true},      {".t.smv.padloom-17", true},
      {".t.smv.padloom-99", true},     {".other.smv.padloom-0", false},  // another target's
      {".t.smv.padloom-", false},                                        // no number
      {".t.smv.padloom-1x", false},                                      // not a number
      {"t.smv.padloom-0", false},                                        // not hidden
      {".t.smv.padloom-0.bak", false},                                   // the user's
      {"..t.smv.padloom-0", false},  // the hidden name of ".t.smv"
      {".T.SMV.padloom-0", false},   // another name in another case
  };
  // The clearing must not depend on how the new file is held, so the whole case runs once each
  // way, in a fresh folder.
  for (const bool unnamed_refused : {false, true}) {
    SCOPED_TRACE(unnamed_refused ? "hidden file" : "unnamed file");
    Place place;
    WriteFileBytes(place.target, kOld);
    // Collects what must survive: the target now, and further down the names that are no
    // left-overs and the folder. The target's entry is replaced by WithNew at the end.
    FolderImage kept = ImageOf(place.dir.path());
    for (const LeftOverRow& row : rows) {
      // Seven bytes of the name's second character, 't' for ".t.smv.padloom-0" and 'o' for
      // ".other.smv.padloom-0", so files mixed up with one another can show.
      const Bytes bytes(7, static_cast<std::uint8_t>(row.name[1]));
      WriteFileBytes(place.dir.File(row.name), bytes);
      if (!row.left_over) {
        kept[row.name] = FolderEntry{"file", bytes, ""};
      }
    }
    // A folder of such a name is no left-over file and is not taken away.
    fs::create_directory(place.dir.path() / ".t.smv.padloom-5");
    WriteFileBytes(place.dir.File(".t.smv.padloom-5/inside"), kOld);
    kept[".t.smv.padloom-5"] = FolderEntry{"folder", {}, ""};
    kept[".t.smv.padloom-5/inside"] = FolderEntry{"file", kOld, ""};
    if (unnamed_refused) {
      place.files.RefuseUnnamedFiles(EOPNOTSUPP);
    }

    io::FileReplacement replacement(place.channels, kChannel, place.target);
    ASSERT_EQ(replacement.Begin(), io::kNoError);
    ASSERT_EQ(place.channels.WriteSpan(kChannel, 1, kNew), io::kNoError);
    ASSERT_EQ(replacement.Commit(), io::kNoError);
    const FolderImage after = ImageOf(place.dir.path());
    for (const LeftOverRow& row : rows) {
      // Checked row by row first, so that a failure names the file; the comparison of the images
      // after it also catches changed contents and a hidden file left behind.
      EXPECT_EQ(after.count(row.name), row.left_over ? 0u : 1u) << ::testing::PrintToString(row);
    }
    EXPECT_EQ(after, WithNew(kept, "t.smv"));
  }
}

TEST(FileReplacement, LeftOversOfATargetInTheCurrentFolderAreFoundThere) {
  Place place;
  // Kept to be restored below; the current folder belongs to the whole process, and other tests in
  // it share it.
  const fs::path previous = fs::current_path();
  fs::current_path(place.dir.path());
  WriteFileBytes(".here.smv.padloom-3", kOld);
  WriteFileBytes(".there.smv.padloom-3", kOld);
  {
    // The scope ends the replacement before the current folder changes back, as its target is a
    // relative name. The checks inside are EXPECT and not ASSERT, which would return with the
    // process still in the temporary folder.
    io::FileReplacement replacement(place.channels, kChannel, "here.smv");
    EXPECT_EQ(replacement.Begin(), io::kNoError);
    EXPECT_EQ(place.channels.WriteSpan(kChannel, 1, kNew), io::kNoError);
    EXPECT_EQ(replacement.Commit(), io::kNoError);
  }
  fs::current_path(previous);
  FolderImage expected;
  expected["here.smv"] = FolderEntry{"file", kNew, ""};
  expected[".there.smv.padloom-3"] = FolderEntry{"file", kOld, ""};
  EXPECT_EQ(ImageOf(place.dir.path()), expected);
}

// What a name may lead to, and whether a new file may take it.
struct KindRow {
  const char* name;
  // Makes the thing at the path; false when this system or user cannot.
  std::function<bool(const Place&, const std::string&)> make;
  // True: Begin and Commit must succeed. False: Begin must fail with kPathFileAccess and leave the
  // folder as it was.
  bool may;
};

void PrintTo(const KindRow& row, std::ostream* out) {
  *out << row.name;
}

std::vector<KindRow> KindRows() {
  const auto file = [](const Place&, const std::string& path) {
    WriteFileBytes(path, kOld);
    return true;
  };
  // Wraps a maker so that it makes "aim" beside the target and then a link to it at the path. A
  // maker that does nothing but return true gives a dangling link; one that returns false makes no
  // link, and the test is skipped.
  const auto link_to = [](std::function<bool(const std::string&)> make_target) {
    // Captured by value, because the returned function outlives this call.
    return [make_target](const Place& place, const std::string& path) {
      const std::string target = place.dir.File("aim");
      if (!make_target(target)) {
        return false;
      }
      fs::create_symlink(target, path);
      return true;
    };
  };
  // A link is judged by what it leads to: one to a regular file or to nothing may be replaced, one
  // to a folder or a pipe may not.
  return {
      {"Nothing", [](const Place&, const std::string&) { return true; }, true},
      {"ARegularFile", file, true},
      {"ALinkToARegularFile", link_to([](const std::string& path) {
         WriteFileBytes(path, kOld);
         return true;
       }),
       true},
      {"ADanglingLink", link_to([](const std::string&) { return true; }), true},
      {"AFolder", [](const Place&, const std::string& path) { return fs::create_directory(path); },
       false},
      {"ANamedPipe", [](const Place&, const std::string& path) { return MakePipe(path); }, false},
      {"ALinkToANamedPipe", link_to(MakePipe), false},
      {"ALinkToAFolder",
       link_to([](const std::string& path) { return fs::create_directory(path); }), false},
      {"ASocket", [](const Place&, const std::string& path) { return MakeSocket(path); }, false},
      {"ADevice", [](const Place&, const std::string& path) { return MakeNullDevice(path); },
       false},
  };
}

class TargetKindTest : public ::testing::TestWithParam<KindRow> {};

TEST_P(TargetKindTest, OnlyARegularFileOrNothingMayBeReplaced) {
  const KindRow& row = GetParam();
  Place place;
  if (!row.make(place, place.target)) {
    GTEST_SKIP() << "this user cannot make " << row.name;
  }
  const FolderImage before = ImageOf(place.dir.path());
  // Starts as the wrong answer, so that a MayReplace that leaves it unset fails the check.
  bool may = !row.may;
  // A "no" is an answer and not an error: the call still returns kNoError.
  EXPECT_EQ(io::MayReplace(place.channels, place.target, &may), io::kNoError);
  EXPECT_EQ(may, row.may);

  io::FileReplacement replacement(place.channels, kChannel, place.target);
  const int begun = replacement.Begin();
  if (!row.may) {
    EXPECT_EQ(begun, io::kPathFileAccess);
    EXPECT_FALSE(place.channels.IsOpen(kChannel));
    EXPECT_EQ(ImageOf(place.dir.path()), before) << "nothing is created or replaced";
    return;
  }
  ASSERT_EQ(begun, io::kNoError);
  ASSERT_EQ(place.channels.WriteSpan(kChannel, 1, kNew), io::kNoError);
  ASSERT_EQ(replacement.Commit(), io::kNoError);
  // In a link row only "t.smv" changes, from a link to a regular file; the entry of "aim", where
  // there is one, must stay.
  FolderImage after = before;
  after["t.smv"] = FolderEntry{"file", kNew, ""};
  EXPECT_EQ(ImageOf(place.dir.path()), after)
      << "the name itself is replaced: a link's aim keeps what it held";
}

INSTANTIATE_TEST_SUITE_P(Kinds, TargetKindTest, ::testing::ValuesIn(KindRows()),
                         [](const ::testing::TestParamInfo<KindRow>& info) {
                           return std::string(info.param.name);
                         });

TEST(FileReplacement, ANameThatBecameAPipeWhileTheFileWasWrittenIsNotReplaced) {
  Place place;
  WriteFileBytes(place.target, kOld);
  io::FileReplacement replacement(place.channels, kChannel, place.target);
  ASSERT_EQ(replacement.Begin(), io::kNoError);
  ASSERT_EQ(place.channels.WriteSpan(kChannel, 1, kNew), io::kNoError);
  // The name is a regular file at Begin and a pipe at Commit, so Commit has to look at its kind
  // again rather than rely on what Begin found.
  fs::remove(place.target);
  ASSERT_TRUE(MakePipe(place.target));
  const FolderImage before = ImageOf(place.dir.path());
  EXPECT_EQ(replacement.Commit(), io::kPathFileAccess);
  EXPECT_EQ(ImageOf(place.dir.path()), before) << "the pipe stays, and the new file is gone";
}

}  // namespace
}  // namespace padloom::testing

namespace padloom::testing {
namespace {

// A name as long as a folder takes, the last character a two-byte one: its hidden file is named
// after a cut of it that still ends a whole character, both ways the new file is held.
TEST(FileReplacement, TheLongestNameIsReplacedAndItsHiddenNameFits) {
  for (const int refusal : {0, EOPNOTSUPP}) {
    SCOPED_TRACE(refusal);
    Place place;
    // 242 + 2 + 11 = 255 bytes, and the two bytes of the character stand at offsets 242 and 243.
    const std::string leaf = std::string(242, 'n') + "\xC3\xA9" + std::string(11, 'm');
    ASSERT_EQ(leaf.size(), 255u);
    place.target = place.dir.File(leaf);
    WriteFileBytes(place.target, kOld);
    const FolderImage before = ImageOf(place.dir.path());
    if (refusal != 0) {
      place.files.RefuseUnnamedFiles(refusal);
    }
    io::FileReplacement replacement(place.channels, kChannel, place.target);
    ASSERT_EQ(replacement.Begin(), io::kNoError);
    ASSERT_EQ(place.channels.WriteSpan(kChannel, 1, kNew), io::kNoError);
    ASSERT_EQ(place.channels.Flush(kChannel), io::kNoError);
    if (refusal != 0) {
      FolderImage writing = before;
      // A dot, 242 bytes of the name and the ten of ".padloom-0" make 253, within the 255 that a
      // name may have. A cut one byte later would leave the lone first half of the character.
      writing["." + std::string(242, 'n') + ".padloom-0"] = FolderEntry{"file", kNew, ""};
      EXPECT_EQ(ImageOf(place.dir.path()), writing) << "the cut stops before the two-byte one";
    }
    ASSERT_EQ(replacement.Commit(), io::kNoError);
    EXPECT_EQ(ImageOf(place.dir.path()), WithNew(before, leaf));
  }
}

}  // namespace
}  // namespace padloom::testing
