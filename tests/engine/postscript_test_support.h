// Helpers of the PostScript export tests: a program folder holding the test's template, an
// export of drawing lines into it, and the written lines. The fonts are the fixed test set.
#pragma once

#include "base/strings.h"
#include "engine/app_settings.h"
#include "engine/drawing_context.h"
#include "engine/postscript_export.h"
#include "engine/text_hooks.h"
#include "engine_test_support.h"
#include "platform/testing/headless_session.h"
#include "qek_test_support.h"
#include "text_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace enginetest {

// The written file split at its CR LF line ends (a last line without one included).
inline std::vector<std::string> SplitCrLf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(at));
            break;
        }
        lines.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// An A4 portrait page, a program folder of the test's own, and exports into it.
class PostScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::UseHeadless();
        InstallPostScriptHooks();
        UseFixtureFonts();
        InstallTextHooks();
        AppSettings* s = GetSettings();
        CopyString(s->programFolder, folder_.Dos().c_str(), 259);
        s->pageWidth = 8.27f;
        s->pageHeight = 11.69f;
        s->orientation = 0;
        s->paperSize = 4;
        s->copies = 1;
        SetTemplate("%%Begin_Program\n");
    }

    void SetTemplate(const std::string& text, const char* name = "ps.txt") {
        WriteFile(folder_.File(name), text);
    }

    // Exports the lines to out.eps in the program folder; the export's result.
    int Export(const std::vector<std::string>& texts, std::uint16_t kind = 0x1400,
               const char* name = "out.eps") {
        Lines lines(texts);
        DrawingContext document{};
        document.drawing = lines.First();
        std::string folder = folder_.Dos();
        char folderBuffer[260], nameBuffer[260];
        CopyString(folderBuffer, folder.c_str(), 259);
        CopyString(nameBuffer, name, 259);
        const int result = ExportPostScript(&document, folderBuffer, nameBuffer, kind);
        document.drawing = nullptr;
        return result;
    }

    std::string Written(const char* name = "out.eps") { return ReadFile(folder_.File(name)); }
    std::vector<std::string> WrittenLines(const char* name = "out.eps") {
        return SplitCrLf(Written(name));
    }
    // The lines after "%%Begin_Program" (the whole file for the one-line template).
    std::vector<std::string> Body(const std::vector<std::string>& texts,
                                  std::uint16_t kind = 0x1400) {
        EXPECT_EQ(Export(texts, kind), 0);
        std::vector<std::string> lines = WrittenLines();
        if (!lines.empty() && lines.front() == "%%Begin_Program") lines.erase(lines.begin());
        return lines;
    }

    TempFolder folder_;
};

} // namespace enginetest
