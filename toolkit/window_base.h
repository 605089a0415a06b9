// The root of every toolkit object that owns a window: plain windows, main windows, dialogs,
// pages and controls. It holds the window record and runs the two sequences the user interface
// rests on: Create (register the class, create the window or run the dialog, create the
// children, show) and Destroy (ask, destroy the children, close, tell the owner, delete).
//
// Objects are made with new and end in Destroy, which deletes them (the main window object
// excepted: Application::Run deletes it). Children are constructed by their parent, normally in
// the parent's constructor, and are created and destroyed with it. A failed Create has already
// deleted the object; so has a dialog's Create when it returns.
#pragma once

#include "platform/win32.h"
#include "toolkit/toolkit_ids.h"

#include <cstdint>

class WindowBase;

// Tells whether an object was deleted while the watch lived, for code that calls into an object
// that may destroy itself (a dialog ends inside its own creation, a handler closes its window).
class DeletionWatch {
public:
    explicit DeletionWatch(const WindowBase* object);
    ~DeletionWatch();
    DeletionWatch(const DeletionWatch&) = delete;
    DeletionWatch& operator=(const DeletionWatch&) = delete;
    bool Deleted() const { return deleted_; }

private:
    friend class WindowBase;
    const WindowBase* object_;
    bool deleted_ = false;
};

class WindowBase {
public:
    virtual ~WindowBase();
    // After the window and its children exist (dialogs: inside WM_INITDIALOG), before it is
    // shown. A status set here makes Create fail with it.
    virtual void OnCreated();
    // Windows: DefWindowProcA; dialogs (XLibDialog): 0, the dialog manager's defaults.
    virtual LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // Every concrete class sets at least the class name.
    virtual void FillWindowClass(WNDCLASSA* windowClass) = 0;
    // Just before the window is created: may change id, style, exStyle, position and size.
    virtual void PreCreate();
    // 0 keeps the window open.
    virtual int CanClose();

    // 0, or StatusClassFailed (or a status FillWindowClass set).
    WindowStatus RegisterWindowClass();
    // Windows: 0 when created, else the failing status (the object is gone). Dialogs: the status
    // the dialog ended with (StatusOk, StatusCancel or a failure); the object is gone.
    WindowStatus Create();
    // 1 when CanClose kept the window; 0 when it is gone (do not touch the object afterwards).
    WindowStatus Destroy();
    // Creates the registered children in registry order; 0 or the first failing status, which
    // is also stored as this object's status. The caller destroys this object on a failure.
    WindowStatus CreateChildren();

    // The window record.
    WindowBase* parent = nullptr;
    HWND hwnd = nullptr;
    std::int32_t id = 0;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::int32_t x = 0, y = 0, w = 0, h = 0; // window rectangle (children: in parent client)
    std::int32_t menuId = 0;
    const char* className = nullptr;
    char title[64] = {};
    WindowStatus status = 0;
    std::int32_t showCommand = 0; // 0: from the style
    std::int32_t isDialog = 0;
    HINSTANCE instance = nullptr;
    std::int32_t noQuit = 0;      // destroying this parentless window does not end the program
    std::int32_t systemClass = 0; // a system class: neither registered nor unregistered

protected:
    // Child form: the parent object is required (else StatusNoParent); its instance is used.
    explicit WindowBase(WindowBase* parentObject);
    // Top-level form: the instance is required (else StatusNoInstance); the parent is the
    // registered object of ownerHwnd, if any.
    WindowBase(HINSTANCE instanceHandle, HWND ownerHwnd);

    WindowBase(const WindowBase&) = delete;
    WindowBase& operator=(const WindowBase&) = delete;

    // Copies at most 63 characters into title.
    void SetTitle(const char* text);

private:
    friend class DeletionWatch;

    void Construct();
    WindowStatus CreateDialog();
    WindowStatus Fail(WindowStatus failure);

    bool topLevelForm_ = false; // constructed as a top-level window (may end the program)
    bool holdsUiObjects_ = false;
};
