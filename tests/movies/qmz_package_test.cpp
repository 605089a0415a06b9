// The movie package: a movie with drawings, pictures and a sound packed and read back member by
// member; name limits, missing members and failed writes that leave the old package; broken,
// truncated and path-escaping packages refused by the reader.
#include "movies/qmz_package.h"

#include "base/lzari_compressor.h"
#include "base/packed_date.h"
#include "engine/app_settings.h"
#include "engine/error_messages.h"
#include "movie_test_support.h"
#include "movies/movie_script.h"
#include "platform/testing/headless_session.h"
#include "platform/testing/loop_driver.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using movietest::Texts;
using testing_support::TempFolder;

// The header lines here and the comment in the walker drawing are what token coding leaves out, so
// a coded member can be told from a copied one.
const std::string kSky =
    ";BRect=0,0,1000,1000\r\n;Desc1=Sky\r\n;EOH\r\nSS\r\nRE 0,0,1000,1000\r\nRS\r\n";
const std::string kBack = ";BRect=0,0,10,10\r\nCI 5,5,4,4\r\n";
const std::string kWalker =
    ";BRect=0,0,100,100\r\n* walker\r\nSS\r\nTR 50,50\r\nRE -10,-10,10,10\r\nRS\r\n";
// This drawing has the same file name as the walker but sits in another folder. Its different
// content shows which of the two was packed.
const std::string kOtherWalker = ";BRect=0,0,100,100\r\nLI 0,0,100,100\r\n";
// Byte strings with NULs inside: their length is the literal's, less its terminator.
template <std::size_t N> std::string Bytes(const char (&literal)[N]) {
    return std::string(literal, N - 1);
}

// The NUL bytes, the CR LF and the final 0x1A would be changed or cut short by string functions or
// text mode, so the picture proves a binary copy.
const std::string kPicture = Bytes("BM\x10\x00\x00\x00\xFF\xFE\x00\x01 picture bytes\r\n\x1A");
const std::string kMetafile = Bytes("\xD7\xCD\xC6\x9A\x00\x00 metafile \x00\xFF");

// Numbers are stored low byte first, so the loop starts at the highest byte. The cast to unsigned
// char keeps bytes of 128 and above from spreading their sign, and at + 3 must lie inside the
// string.
std::uint32_t U32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

unsigned U16(const std::string& bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

// One directory record of 24 bytes: the name at 0, the size at 16 and the offset at 20. Offsets
// count from the start of the image.
struct Entry {
    std::string name; // up to 16 bytes, zero-filled
    std::uint32_t size;
    std::uint32_t offset;
};

// A package image by hand: header, directory, data.
std::string Image(const std::vector<Entry>& entries, const std::string& data, unsigned flags,
                  int count = -1) {
    // Bytes not set below stay zero, the date among them. The header takes 160 bytes, so data
    // follows at 184 with one entry and at 208 with two.
    std::string image(kQmzHeaderSize, '\0');
    image[0] = 'Q';
    image[1] = 'M';
    // A negative count means the real number of entries; another value lets the header promise
    // more entries than the image has.
    const unsigned n = count < 0 ? static_cast<unsigned>(entries.size()) : unsigned(count);
    image[2] = static_cast<char>(n);
    image[3] = static_cast<char>(n >> 8);
    image[5] = 5;
    image[6] = static_cast<char>(flags);
    for (const Entry& e : entries) {
        std::string bytes(24, '\0');
        // A name of 16 characters fills the field and leaves no terminating zero, a case the
        // reader has to refuse.
        std::memcpy(bytes.data(), e.name.data(), std::min<std::size_t>(16, e.name.size()));
        for (int i = 0; i < 4; ++i) {
            bytes[16 + i] = static_cast<char>(e.size >> (8 * i));
            bytes[20 + i] = static_cast<char>(e.offset >> (8 * i));
        }
        image += bytes;
    }
    return image + data;
}

class QmzPackage : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::UseHeadless();
        // The settings are shared by the whole process, so they are saved before the first change
        // and put back in TearDown.
        saved_ = *GetSettings();
        std::snprintf(GetSettings()->programFolder, 260, "%s", folder.dos("PROG").c_str());
        std::strcpy(GetSettings()->title, "Tessalyne");
        folder.write("PROG/DRAWINGS/SKY.QEK", kSky);
        folder.write("MOV/BACK.QEK", kBack);
        folder.write("ART1/A.QEK", kWalker);
        folder.write("ART1/B.BMP", kPicture);
        folder.write("ART1/BEEP.WAV", movietest::WaveImage(8000, std::string(100, '\x70')));
        folder.write("ART2/A.QEK", kOtherWalker);
        folder.write("ART2/C.WMF", kMetafile);
        folder.mkdir("OUT");
        ResetMovie(&movie);
        ResetMovie(&reader);
        // Boxes are recorded across tests; this index marks where the ones of this test begin.
        boxesBefore_ = Boxes().size();
    }
    // The message boxes this test has shown.
    std::vector<platform::testing::MessageBoxRecord> Boxes() const {
        const auto& all = platform::testing::MessageBoxes();
        return {all.begin() + static_cast<std::ptrdiff_t>(boxesBefore_), all.end()};
    }
    void TearDown() override {
        ResetMovie(&movie);
        // Resetting the reader also closes a package still open and deletes its expanded image
        // before the temporary folder goes.
        ResetMovie(&reader);
        *GetSettings() = saved_;
    }

    // Only the scene being edited changes; WriteScene must follow for the cel to reach the script.
    // Fields not named here keep their values, which is why ResetScene comes first. The
    // description has a comma on purpose.
    void AddCel(int slot, std::int16_t frames, const char* art,
                std::initializer_list<const char*> files) {
        Cel& cel = movie.scene.cels[slot];
        cel.frames = frames;
        std::strcpy(cel.description, "A cel, described");
        std::snprintf(cel.folder, sizeof cel.folder, "%s", folder.dos(art).c_str());
        int i = 0;
        for (const char* file : files) std::strcpy(cel.files[i++], file);
    }
    // Two scenes sharing one background, three cels, a global background; saved as MOVIE.QMS.
    void MakeMovie(const char* firstFile = "A.QEK") {
        // Each scene is set up in the same order: reset, fill, WriteScene. The script must be
        // saved last, since packing starts from the saved file. A failed ASSERT here leaves only
        // this helper, and the calling test goes on.
        ResetMovie(&movie);
        std::strcpy(movie.desc1, "Packed movie");
        std::strcpy(movie.desc2, "Second line");
        movie.framesPerSecond = 12;
        movie.backgroundKind = 2;
        std::snprintf(movie.backgroundDrawing, 260, "%s", folder.dos("MOV/BACK.QEK").c_str());
        ResetScene(&movie.scene);
        movie.scene.frames = 24;
        std::strcpy(movie.scene.description, "Opening");
        movie.scene.backgroundKind = 3;
        movie.scene.backgroundColour = 5;
        // This scene names the drawing by its full path and the second one relative to the program
        // folder. Both mean the same file, so it must be packed only once.
        const std::string sky = std::string(GetSettings()->programFolder) + "\\DRAWINGS\\SKY.QEK";
        std::snprintf(movie.scene.backgroundDrawing, 260, "%s", sky.c_str());
        movie.scene.wipe = 1;
        AddCel(0, 10, "ART1", {firstFile, "B.BMP"});
        // The path line holds x and y in pairs, so the fourth x is its seventh number:
        // PTH,0,0,0,0,0,0,50,0.
        movie.scene.cels[0].pathX[3] = 50;
        AddCel(1, 5, "ART1", {"BEEP.WAV"});
        ASSERT_EQ(WriteScene(&movie), 0);
        ResetScene(&movie.scene);
        movie.scene.frames = 12;
        std::strcpy(movie.scene.description, "Second");
        movie.scene.backgroundKind = 2;
        std::strcpy(movie.scene.backgroundDrawing, "DRAWINGS\\SKY.QEK");
        // The lower-case a.qek meets the A.QEK of the first scene. Names are compared without
        // regard to case, so this file from ART2 gets no member of its own.
        AddCel(0, 8, "ART2", {"a.qek", "C.WMF"});
        ASSERT_EQ(WriteScene(&movie), 0);
        ASSERT_EQ(WriteMovieScript(&movie, folder.dos("MOV").c_str(), "MOVIE.QMS"), 0);
        ASSERT_EQ(movie.sceneCount, 2);
    }
    std::int16_t Pack(const char* name = "MOVIE.QMZ", std::int16_t flags = kQmzProgramFlags) {
        return WriteQmzPackage(&movie, folder.dos("OUT").c_str(), name, flags);
    }
    std::int16_t Open(const char* name = "MOVIE.QMZ") {
        return OpenQmzPackage(&reader, folder.dos("OUT").c_str(), name);
    }
    // The directory is a line list whose texts are not strings but QmzMember records, hence the
    // cast.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const TextLine* line = reader.packageDirectory; line; line = line->next)
            names.push_back(reinterpret_cast<const QmzMember*>(GetLineText(line))->entry.name);
        return names;
    }
    // Text members are returned as lines, so no path buffer is passed. The list is freed here,
    // also when the expected result is a failure.
    std::vector<std::string> MemberLines(const char* name, std::uint32_t type,
                                         std::int16_t expected = 0) {
        LineList lines = nullptr;
        EXPECT_EQ(ExtractQmzMember(&reader, name, &lines, type, nullptr), expected) << name;
        std::vector<std::string> texts = Texts(lines);
        FreeLineList(&lines);
        return texts;
    }
    std::vector<std::string> ScriptLines() const { return Texts(movie.script); }
    // The result points into the reader's directory and is valid only until the package is closed
    // or reset. Unlike ExtractQmzMember, this search depends on case.
    const QmzDirEntry* FindEntry(const char* name) const {
        for (const TextLine* line = reader.packageDirectory; line; line = line->next) {
            const QmzDirEntry& entry = reinterpret_cast<const QmzMember*>(GetLineText(line))->entry;
            if (std::strcmp(entry.name, name) == 0) return &entry;
        }
        return nullptr;
    }

    TempFolder folder;
    MovieState movie{};
    MovieState reader{};
    AppSettings saved_;
    std::size_t boxesBefore_ = 0;
};

TEST_F(QmzPackage, PacksTheMovieWithItsDrawingsPicturesAndSounds) {
    MakeMovie();
    // An unsaved change: the package holds the saved movie, and the change stays in memory.
    ASSERT_EQ(SelectScene(&movie, 0), 0);
    ASSERT_EQ(ParseScene(&movie), 0);
    std::strcpy(movie.scene.description, "Changed");
    movie.scene.frames = 30;
    ASSERT_EQ(WriteScene(&movie), 0);
    // Packing rewrites paths and descriptions for the package; this copy shows that the lines in
    // memory are not touched by it.
    const std::vector<std::string> before = ScriptLines();

    ASSERT_EQ(Pack(), 0);
    EXPECT_EQ(ScriptLines(), before);
    // The change is still unsaved after packing, so the mark must stay.
    EXPECT_EQ(movie.modified, 1);
    EXPECT_STREQ(movie.desc1, "Packed movie");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "OUT/$QMZTEMP.QMZ"));

    const std::string file = folder.read("OUT/MOVIE.QMZ");
    ASSERT_GE(file.size(), 12u);
    EXPECT_EQ(file.substr(0, 2), "QM");
    // The movie refers to eight files, but SKY.QEK and A.QEK occur twice, which leaves six. The
    // script makes seven.
    EXPECT_EQ(U16(file, 2), 7u);
    EXPECT_EQ(U16(file, 4), 0x0500u);
    EXPECT_EQ(U16(file, 6), 0x12u);

    ASSERT_EQ(Open(), 0);
    EXPECT_EQ(reader.packageFlags, 0x12);
    EXPECT_EQ(Names(), (std::vector<std::string>{"MOVIE.QMS", "BACK.QEK", "SKY.QEK", "A.QEK",
                                                 "B.BMP", "BEEP.WAV", "C.WMF"}));
    // The expanded image: the date, and members back to back after the directory.
    const std::string image = folder.read("OUT/$QMZTEMP.QMI");
    // From here on the expanded image is read, because only the first 8 header bytes are stored
    // plain in a compressed package.
    EXPECT_EQ(U32(image, 8), GetToday());
    EXPECT_EQ(U32(image, 12), 0u);
    // Members start right after the directory, at 160 + 7 * 24 = 328. Each must begin where the
    // one before ends, and the last must end with the file.
    std::uint32_t next = kQmzHeaderSize + 7 * 24;
    for (const TextLine* line = reader.packageDirectory; line; line = line->next) {
        const QmzDirEntry& entry = reinterpret_cast<const QmzMember*>(GetLineText(line))->entry;
        EXPECT_EQ(entry.offset, next) << entry.name;
        next += entry.size;
    }
    EXPECT_EQ(next, image.size());

    // The packed script differs from the saved one in two ways: folders are gone, so every file is
    // a bare name in the package, and scene and cel descriptions are empty. The first scene has 24
    // frames, not the unsaved 30. The member is found although its name is asked for in lower
    // case.
    EXPECT_EQ(
        MemberLines("movie.qms", kFileTypeQms),
        (std::vector<std::string>{
            ";Desc1=Packed movie", ";Desc2=Second line", "MG1,12,0", "MG2,2,0,BACK.QEK",
            "SCN,24,,3,5,SKY.QEK,1,0", "CEL,10,,0,0,0,100,100,100,100,0,0,100,100,,A.QEK,B.BMP",
            "PTH,0,0,0,0,0,0,50,0", "CEL,5,,0,0,0,100,100,100,100,0,0,100,100,,BEEP.WAV",
            "PTH,0,0,0,0,0,0,0,0", "SCN,12,,2,0,SKY.QEK,0,0",
            "CEL,8,,0,0,0,100,100,100,100,0,0,100,100,,a.qek,C.WMF", "PTH,0,0,0,0,0,0,0,0"}));
    // Drawings are token-coded: comments and header lines gone; the first A.QEK found wins.
    EXPECT_EQ(MemberLines("A.QEK", kFileTypeQek),
              (std::vector<std::string>{";BRect= 0,0,100,100", "SS ", "TR 50,50",
                                        "RE -10,-10,10,10", "RS "}));
    EXPECT_EQ(
        MemberLines("SKY.QEK", kFileTypeQek),
        (std::vector<std::string>{";BRect= 0,0,1000,1000", "SS ", "RE 0,0,1000,1000", "RS "}));
    // Pictures come back byte for byte in a temporary file of the package folder.
    char path[260] = "";
    // A picture is not returned as lines but written to a file named after its type, and the
    // buffer receives the full path.
    ASSERT_EQ(ExtractQmzMember(&reader, "B.BMP", nullptr, kFileTypeBmp, path), 0);
    EXPECT_EQ(std::string(path), folder.dos("OUT/$QMZTEMP.BMP"));
    EXPECT_EQ(folder.read("OUT/$QMZTEMP.BMP"), kPicture);
    ASSERT_EQ(ExtractQmzMember(&reader, "C.WMF", nullptr, kFileTypeWmf, path), 0);
    EXPECT_EQ(folder.read("OUT/$QMZTEMP.WMF"), kMetafile);
    // The sound is copied as it is.
    const QmzDirEntry* wave = FindEntry("BEEP.WAV");
    ASSERT_NE(wave, nullptr);
    // The offset and size apply to the expanded image, not to the compressed package file.
    EXPECT_EQ(image.substr(wave->offset, wave->size), folder.read("ART1/BEEP.WAV"));
    EXPECT_EQ(ExtractQmzMember(&reader, "BEEP.WAV", nullptr, kFileTypeWav, path), 0);

    EXPECT_EQ(ExtractQmzMember(&reader, "NONE.QEK", nullptr, kFileTypeQek, path), -1);
    CloseQmzPackage(&reader);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "OUT/$QMZTEMP.QMI"));
    // After closing there is no directory to search, so even a member that was there gives -1.
    EXPECT_EQ(ExtractQmzMember(&reader, "A.QEK", nullptr, kFileTypeQek, path), -1);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(QmzPackage, WithoutFlagsEveryMemberIsCopiedAndTheImageIsTheFile) {
    // With flags 0 nothing is compressed or token-coded, so the directory offsets apply to the
    // package file itself and the drawing keeps its comment and header lines.
    MakeMovie();
    ASSERT_EQ(Pack("PLAIN.QMZ", 0), 0);
    const std::string image = folder.read("OUT/PLAIN.QMZ");
    EXPECT_EQ(U16(image, 6), 0u);
    ASSERT_EQ(Open("PLAIN.QMZ"), 0);
    EXPECT_EQ(std::string(reader.packageName), "PLAIN.QMZ");
    // The script and the drawings as the files hold them (CR LF ends read as lines).
    EXPECT_EQ(MemberLines("A.QEK", kFileTypeQek),
              (std::vector<std::string>{";BRect=0,0,100,100", "* walker", "SS", "TR 50,50",
                                        "RE -10,-10,10,10", "RS"}));
    const QmzDirEntry* script = FindEntry("MOVIE.QMS");
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(image.substr(script->offset, script->size), folder.read("MOV/MOVIE.QMS"));
    // Closing an image that is the package itself leaves it alone.
    CloseQmzPackage(&reader);
    EXPECT_EQ(folder.read("OUT/PLAIN.QMZ"), image);
}

TEST_F(QmzPackage, NamesUpToTwelveCharactersAreTakenLongerOnesStopThePackage) {
    folder.write("ART1/ABCDEFGH.QEK", kWalker);
    // Eight characters, the point and the extension make exactly 12, the longest name allowed; the
    // next file has 13.
    MakeMovie("ABCDEFGH.QEK");
    ASSERT_EQ(Pack(), 0);

    folder.write("ART1/ABCDEFGHI.QEK", kWalker);
    MakeMovie("ABCDEFGHI.QEK");
    // Read just before the failing call, so the last check shows that the good package was not
    // overwritten.
    const std::string old = folder.read("OUT/MOVIE.QMZ");
    // The answer has to wait in the queue, since the message box opens while packing.
    platform::testing::QueueMessageBoxAnswer(IDOK);
    EXPECT_EQ(Pack(), -1);
    ASSERT_EQ(Boxes().size(), 1u);
    const auto box = Boxes()[0];
    EXPECT_EQ(box.text, "Filename [ABCDEFGHI.QEK] too long.\nMovie filenames MUST be <= 12 "
                        "bytes\nto ensure 16/32 bit compatibility!");
    EXPECT_EQ(box.caption, "Tessalyne");
    EXPECT_EQ(box.flags, static_cast<UINT>(MB_OK | MB_ICONINFORMATION | MB_TASKMODAL));
    EXPECT_EQ(folder.read("OUT/MOVIE.QMZ"), old);
}

TEST_F(QmzPackage, AMissingMemberLeavesTheOldPackageAndNoTemporaryFile) {
    MakeMovie();
    ASSERT_EQ(Pack(), 0);
    const std::string old = folder.read("OUT/MOVIE.QMZ");
    // The file is removed after the movie was saved, so the script still refers to it and the gap
    // is found only while packing.
    std::filesystem::remove(folder.path() / "ART2/C.WMF");
    platform::testing::QueueMessageBoxAnswer(IDOK);
    EXPECT_EQ(Pack(), -1);
    ASSERT_EQ(Boxes().size(), 1u);
    const std::string text = Boxes()[0].text;
    EXPECT_NE(text.find("[1] : Path not found"), std::string::npos);
    EXPECT_NE(text.find("C.WMF"), std::string::npos);
    EXPECT_EQ(folder.read("OUT/MOVIE.QMZ"), old);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "OUT/$QMZTEMP.QMZ"));
    // The movie in memory is as it was.
    EXPECT_EQ(movie.sceneCount, 2);
    ASSERT_EQ(SelectScene(&movie, 0), 0);
    // Packing works on the movie's script, so the first scene is parsed again to show that it was
    // restored after the failure.
    ASSERT_EQ(ParseScene(&movie), 0);
    EXPECT_STREQ(movie.scene.description, "Opening");
}

TEST_F(QmzPackage, RefusesAMovieWithoutScriptOrScenesAndAnUnwritableTarget) {
    EXPECT_EQ(WriteQmzPackage(nullptr, folder.dos("OUT").c_str(), "A.QMZ", 0x12), -1);
    EXPECT_EQ(Pack(), -1); // never saved: no script name
    MakeMovie();
    // The target folder does not exist. Both ways of writing must report it: 0x12 asks for a
    // compressed package, 0x02 for one that is not.
    EXPECT_EQ(WriteQmzPackage(&movie, folder.dos("NOWHERE").c_str(), "A.QMZ", 0x12), -1);
    EXPECT_EQ(WriteQmzPackage(&movie, folder.dos("NOWHERE").c_str(), "A.QMZ", 0x02), -1);
    // Only the script name is changed, since packing reads the saved file. This one has settings
    // but no scene, although the movie in memory still has two.
    folder.write("MOV/EMPTY.QMS", "[QEK Movie Script]\r\nMG1,10,0\r\n");
    std::strcpy(movie.scriptName, "EMPTY.QMS");
    EXPECT_EQ(Pack(), -1);
}

TEST_F(QmzPackage, TheReaderRefusesBrokenAndTruncatedPackages) {
    MakeMovie();
    ASSERT_EQ(Pack(), 0);
    const std::string good = folder.read("OUT/MOVIE.QMZ");
    const std::string data = "MT 1,2\n";
    // The image with one entry is 160 + 24 + 7 = 191 bytes long. Three entries would need 232, and
    // 8 bytes at 184 end at 192. Offset 100 lies inside the header. In 32 bits 0xFFFFFFF0 + 0x20
    // gives 0x10 and 0xFFFFFFFF + 184 gives 183, so a plain sum would seem to fit; the reader has
    // to compare without overflow.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"short", "QM\x01"},
        {"magic", "QX" + good.substr(2)},
        {"cut in half", good.substr(0, good.size() / 2)},
        {"no stream", good.substr(0, 12)},
        {"damaged stream", good.substr(0, 12) + std::string(good.size() - 12, '\xFF')},
        {"header cut", Image({}, "", 0).substr(0, 100)},
        {"count past the end", Image({{"A.QEK", 7, 184}}, data, 0, 3)},
        {"member past the end", Image({{"A.QEK", 8, 184}}, data, 0)},
        {"member in the directory", Image({{"A.QEK", 7, 100}}, data, 0)},
        {"offset wraps", Image({{"A.QEK", 0x20, 0xFFFFFFF0u}}, data, 0)},
        {"size wraps", Image({{"A.QEK", 0xFFFFFFFFu, 184}}, data, 0)},
    };
    for (const auto& [what, bytes] : cases) {
        folder.write("OUT/BAD.QMZ", bytes);
        // A file that exists but is broken gives -2, a missing one gives -1. In neither case may a
        // directory or an expanded image stay behind.
        EXPECT_EQ(Open("BAD.QMZ"), -2) << what;
        EXPECT_EQ(reader.packageDirectory, nullptr) << what;
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "OUT/$QMZTEMP.QMI")) << what;
    }
    EXPECT_EQ(Open("NONE.QMZ"), -1);
    EXPECT_EQ(OpenQmzPackage(nullptr, folder.dos("OUT").c_str(), "MOVIE.QMZ"), -1);
    // A good package after a bad one.
    ASSERT_EQ(Open(), 0);
    EXPECT_EQ(Names().size(), 7u);
    // Resetting the movie closes the package and deletes its expanded image.
    ASSERT_TRUE(std::filesystem::exists(folder.path() / "OUT/$QMZTEMP.QMI"));
    // No CloseQmzPackage is called here; resetting alone has to do its work.
    ResetMovie(&reader);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "OUT/$QMZTEMP.QMI"));
    EXPECT_EQ(reader.packageDirectory, nullptr);
}

TEST_F(QmzPackage, TheReaderRefusesNamesThatLeaveTheirFolder) {
    const std::string data = "MT 1,2\n";
    // Member names can become file names, so parent folders, separators, drives, wildcards and
    // control characters are refused, as are empty names and those over 12 characters. The last
    // one fills all 16 bytes and has no terminator.
    const std::vector<std::string> names = {"..\\EVIL.QEK",
                                            "..\\..\\X",
                                            "SUB/A.QEK",
                                            "C:A.QEK",
                                            "\\A.QEK",
                                            "..",
                                            ".",
                                            "",
                                            "A*.QEK",
                                            "TAB\tX.QEK",
                                            "ABCDEFGHI.QEK",
                                            std::string(16, 'A')};
    for (const std::string& name : names) {
        for (unsigned flags : {0u, 0x12u}) {
            // Both entries share the 7 bytes at 208, which is 160 + 2 * 24, so sizes and offsets
            // are valid. The first name is good; one bad name is enough to refuse the whole
            // package.
            const std::string image = Image({{"OK.QEK", 7, 208}, {name, 7, 208}}, data, flags);
            folder.write("OUT/BAD.IMG", image);
            std::string dos = folder.dos("OUT"), source = "BAD.IMG", target = "BAD.QMZ";
            // The name check must hold for both forms. A compressed package is expanded first, and
            // the image made for that has to be deleted again on refusal.
            if (flags & kQmzCompressed)
                ASSERT_EQ(CompressFile(dos.data(), source.data(), dos.data(), target.data(), 8), 0);
            else
                folder.write("OUT/BAD.QMZ", image);
            EXPECT_EQ(Open("BAD.QMZ"), -2) << name << " " << flags;
            EXPECT_FALSE(std::filesystem::exists(folder.path() / "OUT/$QMZTEMP.QMI")) << name;
        }
    }
    // Twelve characters, the most a name has, are fine.
    folder.write("OUT/GOOD.QMZ", Image({{"ABCDEFGH.QEK", 7, 184}}, data, 0x02));
    ASSERT_EQ(Open("GOOD.QMZ"), 0);
    EXPECT_EQ(MemberLines("abcdefgh.qek", kFileTypeQek), std::vector<std::string>{"MT 1,2"});
}

TEST_F(QmzPackage, TextMembersMustBePlainText) {
    // The last line has no end on purpose. The first member is 26 bytes long, so the second starts
    // at 234, and a reader that ignored the size would join RE 5,6,7,8 with the next line.
    const std::string lines = "MT 1,2\r\nLT 3,4\r\nRE 5,6,7,8";
    const std::string control = "MT 1,2\r\nLT \x01,4\r\n";
    folder.write("OUT/TEXT.QMZ", Image({{"A.QEK", static_cast<std::uint32_t>(lines.size()), 208},
                                        {"B.QEK", static_cast<std::uint32_t>(control.size()),
                                         static_cast<std::uint32_t>(208 + lines.size())}},
                                       lines + control, 0));
    ASSERT_EQ(Open("TEXT.QMZ"), 0);
    // The member's bytes only: the last line ends with the member, not in the next one.
    EXPECT_EQ(MemberLines("A.QEK", kFileTypeQek),
              (std::vector<std::string>{"MT 1,2", "LT 3,4", "RE 5,6,7,8"}));
    // The list already holds a line. The control character in the second line of the member makes
    // the result -2, and even the valid first line must not be added.
    LineList list = movietest::MakeLines({"kept"});
    EXPECT_EQ(ExtractQmzMember(&reader, "B.QEK", &list, kFileTypeQek, nullptr), -2);
    EXPECT_EQ(Texts(list), std::vector<std::string>{"kept"});
    FreeLineList(&list);
}

} // namespace
