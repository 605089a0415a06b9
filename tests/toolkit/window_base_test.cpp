// Create and Destroy: the order of creation, OnCreated, CanClose and destruction, the owner's
// notice, the quit message, failures reaching the outermost Create, and a full registry.
#include "toolkit_test_support.h"

#include "platform/testing/failure_injection.h"
#include "toolkit/bitmap_window.h"
#include "toolkit/text_button.h"

using namespace toolkit_test;
namespace pt = platform::testing;

namespace {

// A child whose class cannot be used: FillWindowClass names none.
class BrokenChild : public ProbeWindow {
public:
    using ProbeWindow::ProbeWindow;
    // A null class name makes the child's Create fail with StatusClassFailed, the status its
    // outermost ancestor returns in the failing-grandchild test below.
    void FillWindowClass(WNDCLASSA* windowClass) override { windowClass->lpszClassName = nullptr; }
};

class WindowBaseTest : public ToolkitTest {};

TEST_F(WindowBaseTest, ChildrenAreCreatedBeforeOnCreatedAndDestroyedBeforeTheirParent) {
    ProbeWindow* main = MakeTop("main");
    auto* first = new ProbeWindow(main, "first");
    auto* second = new ProbeWindow(main, "second");
    auto* inner = new ProbeWindow(first, "inner");
    first->x = first->y = 0;
    first->w = first->h = 50;
    second->w = second->h = 50;
    inner->w = inner->h = 10;
    ASSERT_EQ(main->Create(), 0);
    // A window reports its creation only after its children have reported theirs, so inner comes
    // before first and main comes last. Siblings follow the order in which they were constructed.
    EXPECT_EQ(Events(), (std::vector<std::string>{"created inner", "created first",
                                                  "created second", "created main"}));
    EXPECT_EQ(main->status, StatusOk);
    EXPECT_EQ(GetParent(inner->hwnd), first->hwnd);
    EXPECT_EQ(FindWindowObject(second->hwnd), second);

    Events().clear();
    // Destroy deletes the object as well as the window, so the handle is copied first; main must
    // not be read after the call.
    HWND mainHwnd = main->hwnd;
    EXPECT_EQ(main->Destroy(), 0);
    // CanClose is asked on the way down and objects are deleted on the way up. The whole first
    // branch (first, then inner) is gone before second is even asked.
    EXPECT_EQ(Events(), (std::vector<std::string>{
                            "canclose main", "canclose first", "canclose inner", "delete inner",
                            "delete first", "canclose second", "delete second", "delete main"}));
    EXPECT_FALSE(IsWindow(mainHwnd));
    EXPECT_TRUE(TakeQuit()) << "a parentless window ends the program";
}

TEST_F(WindowBaseTest, CanCloseKeepsTheWindowOnCloseAndAChildsVetoDoesNotKeepTheParent) {
    ProbeWindow* main = MakeTop("main");
    auto* child = new ProbeWindow(main, "child");
    ASSERT_EQ(main->Create(), 0);
    // The veto is tried by both routes: WM_CLOSE leaves the window standing, and a direct Destroy
    // returns 1 for a kept window. The object therefore stays valid for the second half of the
    // test.
    main->canClose = 0;
    SendMessageA(main->hwnd, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(main->hwnd));
    EXPECT_EQ(main->Destroy(), 1);
    EXPECT_FALSE(TakeQuit());

    main->canClose = 1;
    // Only the veto of the window being closed counts. The child is still asked, but it is deleted
    // although it answers 0.
    child->canClose = 0;
    Events().clear();
    HWND mainHwnd = main->hwnd;
    SendMessageA(mainHwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(mainHwnd));
    EXPECT_EQ(Events(), (std::vector<std::string>{"canclose main", "canclose child", "delete child",
                                                  "delete main"}));
}

TEST_F(WindowBaseTest, OnlyAParentlessWindowEndsTheProgramAndAnOwnedOneTellsItsOwner) {
    ProbeWindow* main = MakeTop("main");
    // A probe records only the messages listed in watch; Got then returns the recorded ones with
    // the given number.
    main->watch = {MsgPopupClosed};
    ASSERT_EQ(main->Create(), 0);
    // The owner is passed as a window handle, not as an object. The constructor has to find the
    // object behind it, which the check of popup->parent confirms.
    auto* popup = new ProbeWindow(TestInstance(), main->hwnd, "popup");
    popup->id = 42;
    ASSERT_EQ(popup->parent, main);
    ASSERT_EQ(popup->Create(), 0);
    HWND popupHwnd = popup->hwnd;
    // Children constructed after their parent's Create need a Create call of their own.
    auto* child = new ProbeWindow(main, "child");
    ASSERT_EQ(child->Create(), 0);

    EXPECT_EQ(popup->Destroy(), 0);
    ASSERT_EQ(main->Got(MsgPopupClosed).size(), 1u);
    // The notice carries the popup's id in wParam and its former window handle in lParam. The
    // handle was copied earlier because the popup object no longer exists here.
    EXPECT_EQ(main->Got(MsgPopupClosed)[0].wParam, 42u);
    EXPECT_EQ(main->Got(MsgPopupClosed)[0].lParam, reinterpret_cast<LPARAM>(popupHwnd));
    EXPECT_EQ(child->Destroy(), 0);
    EXPECT_EQ(main->Got(MsgPopupClosed).size(), 1u) << "a child window sends nothing";
    EXPECT_FALSE(TakeQuit());

    // The splash has no owner either, yet its end posts no quit message, so having no parent is
    // not enough by itself to end the program.
    auto* splash = new XLibBitmapWin(TestInstance(), nullptr, "", kFaceBitmap, 1);
    ASSERT_EQ(splash->Create(), 0);
    EXPECT_EQ(splash->Destroy(), 0);
    EXPECT_FALSE(TakeQuit()) << "a no-quit window";
    EXPECT_EQ(main->Destroy(), 0);
    EXPECT_TRUE(TakeQuit());
}

TEST_F(WindowBaseTest, TheMainWindowObjectOutlivesItsDestroy) {
    ProbeWindow* main = MakeTop("main");
    ASSERT_EQ(main->Create(), 0);
    // Once an object is stored as mainWindowObject, Destroy removes its window but leaves the
    // object to its holder. Application::Run depends on this: it sets the field before its loop
    // and deletes the object afterwards.
    GetWindowRegistry().mainWindowObject = main;
    HWND hwnd = main->hwnd;
    EXPECT_EQ(main->Destroy(), 0);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_TRUE(TakeQuit());
    EXPECT_EQ(Events().back(), "canclose main") << "not deleted";
    delete main;
    EXPECT_EQ(Events().back(), "delete main");
}

TEST_F(WindowBaseTest, AFailingGrandchildEndsTheWholeTreeOnceWithItsStatus) {
    // The tree is main with child and sibling, and child with before, broken and after. The
    // failure thus sits two levels down, with one finished window before it and unfinished ones
    // around it.
    ProbeWindow* main = MakeTop("main");
    auto* child = new ProbeWindow(main, "child");
    new ProbeWindow(child, "before");
    new BrokenChild(child, "broken");
    new ProbeWindow(child, "after");
    new ProbeWindow(main, "sibling");
    // Creation stops at broken, so after, child, sibling and main never report being created. The
    // broken object goes first, then its siblings in order, then child, sibling and main. Even
    // before, which did come up, is not asked whether it can close.
    EXPECT_EQ(main->Create(), StatusClassFailed);
    // Each object is deleted once; none of the uncreated ones is asked to close.
    EXPECT_EQ(Events(), (std::vector<std::string>{"created before", "delete broken",
                                                  "delete before", "delete after", "delete child",
                                                  "delete sibling", "delete main"}));
    EXPECT_TRUE(TakeQuit()) << "the main window did not come up";
    // An entry left behind would point to a deleted object, so the failed tree must clear all of
    // its slots.
    for (const WindowRegistryEntry& entry : GetWindowRegistry().entries)
        EXPECT_EQ(entry.object, nullptr);
    EXPECT_TRUE(pt::DescribeWindows().empty());
}

TEST_F(WindowBaseTest, CreateWindowFailureAndPreCreateStatusFailCreate) {
    ProbeWindow* main = MakeTop("main");
    // The injected failure hits the next window creation only. Create deletes the object itself,
    // so main must not be used after it returns.
    pt::FailNext(platform::FailurePoint::CreateWindow);
    EXPECT_EQ(main->Create(), StatusCreateFailed);
    EXPECT_EQ(Events(), (std::vector<std::string>{"delete main"}));
    // The result is ignored on purpose: the call only clears a pending quit before the second
    // failure is tried.
    TakeQuit();

    ProbeWindow* other = MakeTop("other");
    pt::FailNext(platform::FailurePoint::RegisterClass);
    EXPECT_EQ(other->Create(), StatusClassFailed);
}

TEST_F(WindowBaseTest, AControlWithoutParentFailsWithoutEndingTheProgram) {
    auto* button = new XLibTButton(nullptr, "x", 5, 0, 0, 10, 10, 0, 0, 0, 0);
    // The constructor cannot return a failure, so it stores one in status, and Create then hands
    // back the same value.
    EXPECT_EQ(button->status, StatusNoParent);
    EXPECT_EQ(button->Create(), StatusNoParent);
    EXPECT_FALSE(TakeQuit());
    for (const WindowRegistryEntry& entry : GetWindowRegistry().entries)
        EXPECT_EQ(entry.object, nullptr);
    auto* top = new ProbeWindow(nullptr, nullptr, "no instance");
    EXPECT_EQ(top->Create(), StatusNoInstance);
}

TEST_F(WindowBaseTest, AFullRegistryRefusesTheNextObject) {
    ProbeWindow* main = MakeTop("main");
    ASSERT_EQ(main->Create(), 0);
    std::vector<ProbeWindow*> kept;
    // Counting starts at 1 because main already holds one entry; the loop then fills the registry
    // exactly.
    for (int i = 1; i < kWindowRegistrySize; ++i) kept.push_back(new ProbeWindow(main, "kept"));
    auto* extra = new ProbeWindow(main, "extra");
    EXPECT_EQ(extra->status, StatusRegistryFull);
    EXPECT_EQ(extra->Create(), StatusRegistryFull);
    // Deleting the newest object frees the last slot, and the next object constructed takes it.
    // The pointer left in kept is not used again.
    delete kept.back();
    auto* fits = new ProbeWindow(main, "fits");
    EXPECT_EQ(fits->status, 0);
    EXPECT_EQ(GetWindowRegistry().entries[kWindowRegistrySize - 1].object, fits);
    main->Destroy();
}

TEST_F(WindowBaseTest, ShowCommandComesFromTheStyle) {
    ProbeWindow* main = MakeTop("main");
    ASSERT_EQ(main->Create(), 0);
    auto* hidden = new ProbeWindow(main, "hidden");
    // Without WS_VISIBLE in its style the window is created hidden, whereas shown keeps its
    // default style and appears.
    hidden->style = WS_CHILD;
    auto* shown = new ProbeWindow(main, "shown");
    ASSERT_EQ(hidden->Create(), 0);
    ASSERT_EQ(shown->Create(), 0);
    EXPECT_FALSE(IsWindowVisible(hidden->hwnd));
    EXPECT_TRUE(IsWindowVisible(shown->hwnd));
    auto* told = new ProbeWindow(main, "told");
    told->style = WS_CHILD;
    // An explicit showCommand wins over the style: told lacks WS_VISIBLE just as hidden does, but
    // it is shown.
    told->showCommand = SW_SHOW;
    ASSERT_EQ(told->Create(), 0);
    EXPECT_TRUE(IsWindowVisible(told->hwnd));
    main->Destroy();
}

TEST_F(WindowBaseTest, CreationMessagesNeverReachTheObjectAndPositionsFollowTheWindow) {
    ProbeWindow* main = MakeTop("main");
    main->watch = {WM_CREATE, WM_NCCREATE, WM_DESTROY};
    ASSERT_EQ(main->Create(), 0);
    EXPECT_TRUE(main->received.empty());
    auto* child = new ProbeWindow(main, "child");
    ASSERT_EQ(child->Create(), 0);
    // The window is moved through the system and not through the object, so the fields can only
    // follow if the object picks up the change from its window.
    MoveWindow(child->hwnd, 7, 9, 30, 20, TRUE);
    EXPECT_EQ(child->x, 7);
    EXPECT_EQ(child->y, 9);
    EXPECT_EQ(child->w, 30);
    EXPECT_EQ(child->h, 20);
    main->Destroy();
}

TEST_F(WindowBaseTest, HandlesResolveFromTheirLowWord) {
    ProbeWindow* main = MakeTop("main");
    ASSERT_EQ(main->Create(), 0);
    // The message number travels in the high word and the low 16 bits of the handle in the low
    // word. A receiver can rebuild a usable handle from those 16 bits alone.
    const LPARAM code = ControlHandleParam(WM_LBUTTONUP, main->hwnd);
    EXPECT_EQ(HIWORD(code), WM_LBUTTONUP);
    HWND fromLowWord = reinterpret_cast<HWND>(static_cast<UINT_PTR>(LOWORD(code)));
    EXPECT_TRUE(IsWindow(fromLowWord));
    // The rebuilt handle may differ in value from main->hwnd, so the test compares the two windows
    // by their screen rectangles.
    RECT a{}, b{};
    GetWindowRect(fromLowWord, &a);
    GetWindowRect(main->hwnd, &b);
    EXPECT_TRUE(EqualRect(&a, &b));
    main->Destroy();
}

TEST_F(WindowBaseTest, SetMenuPutsTheResourceMenuOnAndDestroysTheOldOne) {
    ProbeWindow* main = MakeTop("main");
    ASSERT_EQ(main->Create(), 0);
    EXPECT_TRUE(main->SetMenu(kTestMenu));
    HMENU first = GetMenu(main->hwnd);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(main->menuId, kTestMenu);
    // Setting the same id again still loads a fresh menu. The old one has to be destroyed
    // explicitly, because Windows does not free a menu that is merely replaced on a window.
    EXPECT_TRUE(main->SetMenu(kTestMenu));
    EXPECT_NE(GetMenu(main->hwnd), first);
    EXPECT_FALSE(IsMenu(first));
    main->Destroy();
}

} // namespace
