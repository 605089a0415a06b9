// Helpers of the interpreter tests: drawings built from text lines, a context that records what
// the interpreter hands to the PostScript writer (every statement with its evaluated arguments),
// and a white memory surface context for pixel tests.
#pragma once

#include "base/line_list.h"
#include "engine/drawing_context.h"
#include "engine/host_hooks.h"
#include "engine/qek_command_table.h"
#include "engine/qek_interpreter.h"
#include "engine/qek_run_state.h"

#include <string>
#include <vector>

namespace enginetest {

// A line list owned by the test.
class Lines {
public:
    Lines() = default;
    explicit Lines(const std::vector<std::string>& texts) {
        for (const std::string& text : texts) Add(text);
    }
    ~Lines() { FreeLineList(&list_); }
    Lines(const Lines&) = delete;
    Lines& operator=(const Lines&) = delete;
    TextLine* Add(const std::string& text) {
        return last_ = InsertLine(&list_, last_, text.c_str(), 0, 1);
    }
    TextLine* First() const { return list_; }
    LineList* List() { return &list_; }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const TextLine* l = list_; l; l = l->next) out.push_back(GetLineText(l));
        return out;
    }

private:
    LineList list_ = nullptr;
    TextLine* last_ = nullptr;
};

// One statement as the PostScript writer received it.
struct Statement {
    std::int16_t opcode;
    double x[4];
    double y[4];
    std::string text;
};

inline std::vector<Statement>& Recorded() {
    static std::vector<Statement> statements;
    return statements;
}

inline void RecordStatement(DrawingContext*, QekRunState* run) {
    Statement s{run->opcode, {}, {}, run->argText};
    for (int i = 0; i < 4; ++i) {
        s.x[i] = run->argX[i];
        s.y[i] = run->argY[i];
    }
    Recorded().push_back(s);
}

// The x values of the recorded statements of one opcode.
inline std::vector<double> RecordedX(std::int16_t opcode) {
    std::vector<double> out;
    for (const Statement& s : Recorded())
        if (s.opcode == opcode) out.push_back(s.x[0]);
    return out;
}

// A PostScript-output context whose statements are recorded instead of written.
inline void InitRecordingContext(DrawingContext* context) {
    *context = DrawingContext{};
    Recorded().clear();
    GetHostHooks()->writePsCommand = RecordStatement;
    InitDrawingContext(nullptr, nullptr, context, kOutputPostScript);
}

// Runs the lines as a drawing on a recording context; the run's status.
inline int RunRecorded(const std::vector<std::string>& texts) {
    DrawingContext context;
    InitRecordingContext(&context);
    Lines lines(texts);
    RunQekList(&context, lines.First());
    return context.status;
}

} // namespace enginetest
