// The Scene Editor's "Cel Editor" sub-page: one cel of the selected scene, its description,
// options, transparent colour, frame files and metrics (frames, clip, sizes and path), and a view
// that plays the cel alone over the scene's background.
#pragma once

#include "movies/movie_page.h"

class EditBox;
class ListBox;
class XLibCheck;
class XLibSpinButton;
class XLibTButton;

// Control ids.
constexpr int kCelNumber = 4100;
constexpr int kCelSlowMotion = 4101;
constexpr int kCelNoLastFrame = 4102;
constexpr int kCelLeaveTrail = 4103;
constexpr int kCelTransparent = 4104;
constexpr int kCelSwatch = 4105;
constexpr int kCelDescription = 4106;
constexpr int kCelFileList = 4107;
constexpr int kCelFileSelect = 4108;
constexpr int kCelFileDelete = 4109;
constexpr int kCelFileUp = 4110;
constexpr int kCelFileDown = 4111;
constexpr int kCelShow = 4112;
constexpr int kCelClear = 4113;
constexpr int kCelFrames = 4114;
constexpr int kCelStartFrame = 4115;
constexpr int kCelFirstMetric = 4116; // clip X ... path end Y: 4116 ... 4131
constexpr int kCelLastMetric = 4131;
constexpr int kCelTimeLine = 4132;

class XConSceneCel : public XMoviePage {
public:
    XConSceneCel(WindowBase* parentObject, const char* title, int controlId, int left, int top,
                 int width, int height, std::uint32_t extraStyle, std::int16_t background,
                 MovieState* movie, Scene* sceneClip, Cel* celClip, int firstCel);
    void OnCreated() override;
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void FillWindowClass(WNDCLASSA* windowClass) override;
    int CanClose() override;
    // Loads the current scene into the copy and every control from the current cel.
    void LoadScene();
    // The file list from the current cel, keeping the selected row.
    void FillFileList();
    // Writes the scene back and makes cel n (0 ... 9) current.
    void ChooseCel(int n);

    Scene* sceneClipboard = nullptr;
    Cel* celClipboard = nullptr;
    std::int16_t currentCel = 0;
    std::int16_t savedModified = 0;
    bool playingAlone = false;
    Scene copy{};
    XLibSpinButton* celNumber = nullptr;
    EditBox* description = nullptr;
    XLibTButton* swatch = nullptr;
    XLibCheck* options[3] = {};
    ListBox* fileList = nullptr;
    XLibSpinButton* frames = nullptr;
    XLibSpinButton* startFrame = nullptr;
    XLibSpinButton* metrics[16] = {}; // ids 4116 ... 4131

protected:
    bool PlayIsOver() const override;
    void PlayStopped() override;

private:
    Cel& Current() { return copy.cels[currentCel]; }
    float* MetricField(int id);
    void Command(int id, int notification);
    void SelectFile();
    void ShowAlone();
};
