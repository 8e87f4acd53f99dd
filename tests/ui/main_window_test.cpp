// The main window as the user first meets it: its frame, layout, focus order, the two entry
// boxes and the play clock; and the controls that steer the list, their keys, and an entry
// chosen from the name box's drop-down.

#include "platform/fake/recording_platform.h"
#include "ui/qt/main_window.h"
#include "window_test_support.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace velquist;
using namespace velquist::test;

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void layoutInPixels_data();
    void layoutInPixels();
    void captionAndIcon();
    void dialogFrame();
    void windowManagerOffersOnlyClose();
    void widenedWindowStretchesTheNameBoxAndThePositionLine_data();
    void widenedWindowStretchesTheNameBoxAndThePositionLine();
    void neverNarrowerThanDesignedNorOfAnotherHeight_data();
    void neverNarrowerThanDesignedNorOfAnotherHeight();
    void focusMovesInDesignOrder();
    void startsEmptyWithTheClockOff();
    void entryBoxes_data();
    void entryBoxes();
    void boxesShowTheListsInAppendOrder();
    void typedTextStaysTextAndReachesTheState_data();
    void typedTextStaysTextAndReachesTheState();
    void pickedItemReachesTheState();
    void dropDownOpensOnThePlayingEntry_data();
    void dropDownOpensOnThePlayingEntry();
    void dropDownIsAsWideAsItsLongestItem_data();
    void dropDownIsAsWideAsItsLongestItem();
    void closingTheWindowEndsTheProgram();
    void steeringButtons_data();
    void steeringButtons();
    void controlsFollowTheState_data();
    void controlsFollowTheState();
    void shortcutsPressTheButtons_data();
    void shortcutsPressTheButtons();
    void pickingAnItemChoosesTheEntry_data();
    void pickingAnItemChoosesTheEntry();
    void browsingTheNameBoxChoosesNothing_data();
    void browsingTheNameBoxChoosesNothing();
    void positionLineShowsWhatFits_data();
    void positionLineShowsWhatFits();
    void playerPausesReportedFromAnotherThread();
    void closingLetsAHeldPlayerGo();
};

void MainWindowTest::layoutInPixels_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("expected");
    // The twip geometry at 15 twips to a pixel (96 dpi, as Xvfb reports).
    QTest::addRow("client area") << QString() << QRect(0, 0, 280, 141);
    QTest::addRow("cmdOpen") << "cmdOpen" << QRect(8, 16, 89, 25);
    QTest::addRow("cmdPlay") << "cmdPlay" << QRect(104, 16, 89, 25);
    QTest::addRow("cmbTime") << "cmbTime" << QRect(200, 16, 73, 21);
    QTest::addRow("cmbSpc") << "cmbSpc" << QRect(8, 48, 265, 21);
    QTest::addRow("cmdPause") << "cmdPause" << QRect(8, 80, 89, 25);
    QTest::addRow("cmdPrevious") << "cmdPrevious" << QRect(104, 80, 27, 25);
    QTest::addRow("cmdStop") << "cmdStop" << QRect(135, 80, 27, 25);
    QTest::addRow("cmdNext") << "cmdNext" << QRect(166, 80, 27, 25);
    QTest::addRow("lblPosition") << "lblPosition" << QRect(8, 112, 265, 19);
}

void MainWindowTest::layoutInPixels() {
    QFETCH(QString, control);
    QFETCH(QRect, expected);
    RecordingPlatform system;
    MainWindow window(system);
    QCOMPARE(window.logicalDpiX(), 96);
    QCOMPARE(window.logicalDpiY(), 96);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (control.isEmpty()) {
        QCOMPARE(window.rect(), expected);
        return;
    }
    auto* widget = window.findChild<QWidget*>(control);
    QVERIFY(widget != nullptr);
    QCOMPARE(widget->geometry(), expected);
    QVERIFY(widget->isVisible());
}

void MainWindowTest::captionAndIcon() {
    RecordingPlatform system;
    MainWindow window(system);
    QCOMPARE(window.objectName(), QStringLiteral("frmMain"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Velquist"));
    QCOMPARE(button(window, "cmdOpen").text(), QStringLiteral("Open Spc List"));
    QCOMPARE(button(window, "cmdPlay").text(), QStringLiteral("Play"));

    // The icon is drawn from the SVG shipped inside the program: something is painted.
    const QImage icon = window.windowIcon().pixmap(32, 32).toImage();
    QVERIFY(!icon.isNull());
    QVERIFY(qAlpha(icon.pixel(16, 16)) > 0);
}

void MainWindowTest::dialogFrame() {
    RecordingPlatform system;
    MainWindow window(system);
    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    // As wide as designed or wider; always as high.
    QCOMPARE(window.minimumSize(), QSize(280, 141));
    QCOMPARE(window.maximumSize(), QSize(QWIDGETSIZE_MAX, 141));

    // No button is the default or the cancel one.
    for (const char* name :
         {"cmdOpen", "cmdPlay", "cmdPause", "cmdPrevious", "cmdStop", "cmdNext"}) {
        QVERIFY(!button(window, name).autoDefault());
        QVERIFY(!button(window, name).isDefault());
    }
}

namespace {

// A property of an X window as xprop prints it, or empty when it is not there (yet).
QString windowProperty(WId window, const char* property) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window), QString::fromLatin1(property)});
    xprop.waitForFinished();
    const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
    return out.contains(QLatin1Char('=')) ? out.section(QLatin1Char('='), 1).trimmed() : QString();
}

// The Motif hints' bits for what the frame may do and what it shows.
enum : unsigned {
    kFunctionAll = 0x1,
    kFunctionMove = 0x4,
    kFunctionMinimize = 0x8,
    kFunctionMaximize = 0x10,
    kFunctionClose = 0x20,
    kDecorAll = 0x1,
    kDecorTitle = 0x8,
    kDecorMenu = 0x10,
    kDecorMinimize = 0x20,
    kDecorMaximize = 0x40,
};

} // namespace

// What the window system is told: a title bar with its menu and a close button, no minimize
// or maximize button; and what the window manager makes of it: the window may be moved,
// resized (made wider) and closed. (Openbox offers maximizing, and keeps "minimize" in its own
// window menu, whatever a window asks; a maximized window keeps its height.)
void MainWindowTest::windowManagerOffersOnlyClose() {
    RecordingPlatform system;
    MainWindow window(system);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QStringList motif =
        windowProperty(window.winId(), "_MOTIF_WM_HINTS").split(QStringLiteral(", "));
    QCOMPARE(motif.size(), 5);
    const unsigned functions = motif.at(1).toUInt(nullptr, 16);
    const unsigned decorations = motif.at(2).toUInt(nullptr, 16);
    QCOMPARE(functions & (kFunctionAll | kFunctionMinimize | kFunctionMaximize), 0u);
    QCOMPARE(functions & (kFunctionMove | kFunctionClose), kFunctionMove | kFunctionClose);
    QCOMPARE(decorations & (kDecorAll | kDecorMinimize | kDecorMaximize), 0u);
    QCOMPARE(decorations & (kDecorTitle | kDecorMenu), kDecorTitle | kDecorMenu);

    QString actions;
    QTRY_VERIFY_WITH_TIMEOUT(
        !(actions = windowProperty(window.winId(), "_NET_WM_ALLOWED_ACTIONS")).isEmpty(), 5000);
    for (const char* offered :
         {"_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_MOVE", "_NET_WM_ACTION_RESIZE"}) {
        QVERIFY2(actions.contains(QLatin1String(offered)), qPrintable(actions));
    }
    QCOMPARE(windowProperty(window.winId(), "_NET_WM_WINDOW_TYPE"),
             QStringLiteral("_NET_WM_WINDOW_TYPE_NORMAL"));
}

namespace {

const char* const kControlNames[] = {"cmdOpen",     "cmdPlay", "cmbTime", "cmbSpc",     "cmdPause",
                                     "cmdPrevious", "cmdStop", "cmdNext", "lblPosition"};

// Each control's place in the window, by name.
std::map<QString, QRect> controlPlaces(MainWindow& window) {
    std::map<QString, QRect> places;
    for (const char* name : kControlNames) {
        places[QString::fromLatin1(name)] = control<QWidget>(window, name).geometry();
    }
    return places;
}

// Asks for the window's size as the user's dragging of its frame does: through the window
// manager, which holds the window to the sizes it allows.
void askWindowManagerToResize(MainWindow& window, QSize size) {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"),
                  {QStringLiteral("windowsize"), QString::number(window.winId()),
                   QString::number(size.width()), QString::number(size.height())});
    QVERIFY(xdotool.waitForFinished());
    QCOMPARE(xdotool.exitCode(), 0);
}

} // namespace

void MainWindowTest::widenedWindowStretchesTheNameBoxAndThePositionLine_data() {
    QTest::addColumn<bool>("throughWindowManager");
    QTest::addColumn<int>("extra");
    QTest::addRow("1 px") << false << 1;
    QTest::addRow("150 px") << false << 150;
    QTest::addRow("150 px through the window manager") << true << 150;
}

// The window made wider by some pixels gives the name box and the position line as many more;
// every other control keeps its place and size, the time box too.
void MainWindowTest::widenedWindowStretchesTheNameBoxAndThePositionLine() {
    QFETCH(bool, throughWindowManager);
    QFETCH(int, extra);
    RecordingPlatform system;
    MainWindow window(system);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QSize design(280, 141);
    QCOMPARE(window.size(), design);
    const std::map<QString, QRect> before = controlPlaces(window);

    const QSize wider(design.width() + extra, design.height());
    if (throughWindowManager) {
        askWindowManagerToResize(window, wider);
    } else {
        window.resize(wider);
    }
    QTRY_COMPARE(window.size(), wider);
    QTRY_COMPARE(control<QWidget>(window, "lblPosition").width(),
                 before.at(QStringLiteral("lblPosition")).width() + extra);
    for (const auto& [name, place] : controlPlaces(window)) {
        const bool stretches =
            name == QLatin1String("cmbSpc") || name == QLatin1String("lblPosition");
        QCOMPARE(place, before.at(name).adjusted(0, 0, stretches ? extra : 0, 0));
    }
}

void MainWindowTest::neverNarrowerThanDesignedNorOfAnotherHeight_data() {
    QTest::addColumn<bool>("throughWindowManager");
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("given");
    // From a window widened to 360 x 141 pixels (the design is 280 x 141).
    for (const bool manager : {false, true}) {
        const char* way = manager ? "through the window manager" : "by the program";
        QTest::addRow("narrower, %s", way) << manager << QSize(200, 141) << QSize(280, 141);
        QTest::addRow("wider and taller, %s", way) << manager << QSize(400, 300) << QSize(400, 141);
        QTest::addRow("narrower and lower, %s", way)
            << manager << QSize(300, 60) << QSize(300, 141);
    }
}

// However it is asked, the window keeps its height and is never narrower than designed; the
// controls follow the width it was given.
void MainWindowTest::neverNarrowerThanDesignedNorOfAnotherHeight() {
    QFETCH(bool, throughWindowManager);
    QFETCH(QSize, asked);
    QFETCH(QSize, given);
    RecordingPlatform system;
    MainWindow window(system);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const std::map<QString, QRect> design = controlPlaces(window);
    // Widened the way the size is then asked for: the program's own request reaches the window
    // manager later, and could come after the one that follows.
    if (throughWindowManager) {
        askWindowManagerToResize(window, QSize(360, 141));
    } else {
        window.resize(360, 141);
    }
    QTRY_COMPARE(window.size(), QSize(360, 141));

    if (throughWindowManager) {
        askWindowManagerToResize(window, asked);
    } else {
        window.resize(asked);
    }
    QTRY_COMPARE(window.size(), given);
    // Nothing more comes of the request.
    QTest::qWait(100);
    QCOMPARE(window.size(), given);
    const int extra = given.width() - 280;
    QTRY_COMPARE(control<QWidget>(window, "cmbSpc").geometry(),
                 design.at(QStringLiteral("cmbSpc")).adjusted(0, 0, extra, 0));
    QCOMPARE(control<QWidget>(window, "lblPosition").geometry(),
             design.at(QStringLiteral("lblPosition")).adjusted(0, 0, extra, 0));
    QCOMPARE(control<QWidget>(window, "cmbTime").geometry(), design.at(QStringLiteral("cmbTime")));
}

void MainWindowTest::focusMovesInDesignOrder() {
    RecordingPlatform system;
    MainWindow window(system);
    // The second entry plays, so that every button can be pressed and takes the focus.
    WorkingState& state = window.form().state();
    for (const char* name : {"a.spc", "b.spc"}) {
        state.cmbSpc.append(name);
        state.cmbTime.append("120");
    }
    state.txtSpcCount = 1;
    system.ordinaryFiles.insert("/lists/b.spc");
    button(window, "cmdPlay").click();
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    const auto focused = [&](const char* name) {
        QWidget* focus = QApplication::focusWidget();
        auto* control = window.findChild<QWidget*>(QString::fromLatin1(name));
        return focus != nullptr && (focus == control || control->isAncestorOf(focus));
    };
    button(window, "cmdOpen").setFocus();
    QVERIFY(focused("cmdOpen"));
    // Tab goes round the controls that take the focus and comes back to the first.
    for (const char* next : {"cmdPlay", "cmbSpc", "cmbTime", "cmdPause", "cmdPrevious", "cmdStop",
                             "cmdNext", "cmdOpen"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(focused(next), next);
    }
}

void MainWindowTest::startsEmptyWithTheClockOff() {
    RecordingPlatform system;
    MainWindow window(system);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (const char* name : {"cmbTime", "cmbSpc"}) {
        QCOMPARE(box(window, name).count(), 0);
        QCOMPARE(box(window, name).currentText(), QString());
    }
    // Exactly these controls, each a visible child of the window; nothing more shows. Only
    // the first two can be pressed.
    const auto children = window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QStringList shown;
    QStringList enabled;
    for (QWidget* child : children) {
        if (child->isVisible()) {
            shown << child->objectName();
        }
        if (child->isEnabled() && qobject_cast<QPushButton*>(child) != nullptr) {
            enabled << child->objectName();
        }
    }
    shown.sort();
    enabled.sort();
    QCOMPARE(shown, QStringList({"cmbSpc", "cmbTime", "cmdNext", "cmdOpen", "cmdPause", "cmdPlay",
                                 "cmdPrevious", "cmdStop", "lblPosition"}));
    QCOMPARE(enabled, QStringList({"cmdOpen", "cmdPlay"}));
    QCOMPARE(control<QLabel>(window, "lblPosition").text(), QStringLiteral("No list opened"));

    auto* clock = window.findChild<QTimer*>(QStringLiteral("Timer1"));
    QVERIFY(clock != nullptr);
    QVERIFY(!clock->isActive());
    QCOMPARE(clock->interval(), 1000);
    QCOMPARE(clock->timerType(), Qt::PreciseTimer);

    // The load handler's initial values.
    const WorkingState& state = window.form().state();
    QCOMPARE(state.txtSpcTimer, 0);
    QCOMPARE(state.txtCount, 1);
    QCOMPARE(state.txtTotal, 1);
    QCOMPARE(state.txtTimeCount, 5);
    QCOMPARE(state.txtSpcCount, 0);
}

void MainWindowTest::entryBoxes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("accessibleName");
    QTest::addRow("time box") << "cmbTime"
                              << "Play time";
    QTest::addRow("name box") << "cmbSpc"
                              << "SPC file";
}

void MainWindowTest::entryBoxes() {
    QFETCH(QString, name);
    QFETCH(QString, accessibleName);
    RecordingPlatform system;
    MainWindow window(system);
    auto& combo = box(window, qPrintable(name));
    QCOMPARE(combo.accessibleName(), accessibleName);
    QCOMPARE(combo.maxVisibleItems(), 12);
    QVERIFY(combo.isEditable());
    QCOMPARE(combo.insertPolicy(), QComboBox::NoInsert);
    QVERIFY(combo.completer() == nullptr);
    auto* view = qobject_cast<QListView*>(combo.view());
    QVERIFY(view != nullptr);
    QVERIFY(view->uniformItemSizes());
}

// Items appended out of order, more than once: the boxes keep the lists' order and count,
// and announcing the first items does not put item 0 into the box's text.
void MainWindowTest::boxesShowTheListsInAppendOrder() {
    RecordingPlatform system;
    MainWindow window(system);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    WorkingState& state = window.form().state();
    auto& names = box(window, "cmbSpc");
    auto& times = box(window, "cmbTime");

    QSignalSpy inserted(names.model(), &QAbstractItemModel::rowsInserted);
    for (const char* name : {"zeta.spc", "alpha.spc", "mid.spc"}) {
        state.cmbSpc.append(name);
    }
    state.cmbTime.append("300");
    state.cmbTime.append("120");
    system.ordinaryFiles.insert("/lists/zeta.spc");
    button(window, "cmdPlay").click(); // any event shows the state afterwards
    QCOMPARE(inserted.count(), 1);     // three rows in one step

    state.cmbSpc.append("beta.spc");
    state.cmbSpc.append("\xc3\xa9t\xc3\xa9.spc"); // UTF-8 in the list, shown as such
    button(window, "cmdPlay").click();
    QCOMPARE(inserted.count(), 2);

    QCOMPARE(items(names), QStringList({"zeta.spc", "alpha.spc", "mid.spc", "beta.spc",
                                        QString::fromUtf8("\xc3\xa9t\xc3\xa9.spc")}));
    QCOMPARE(items(times), QStringList({"300", "120"}));
    QCOMPARE(names.currentText(), QString::fromStdString(state.cmbSpc.currentText));
    QCOMPARE(times.currentText(), QString::fromStdString(state.cmbTime.currentText));
}

void MainWindowTest::typedTextStaysTextAndReachesTheState_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    // "1" would be completed to "120" by a completing box; "120" itself must not add an item.
    QTest::addRow("time box, prefix of an item") << "cmbTime"
                                                 << "1";
    QTest::addRow("time box, new time") << "cmbTime"
                                        << "95";
    QTest::addRow("time box, an item's text") << "cmbTime"
                                              << "120";
    QTest::addRow("name box, prefix of an item") << "cmbSpc"
                                                 << "a";
    QTest::addRow("name box, other case") << "cmbSpc"
                                          << "A.SPC";
}

void MainWindowTest::typedTextStaysTextAndReachesTheState() {
    QFETCH(QString, name);
    QFETCH(QString, typed);
    RecordingPlatform system;
    MainWindow window(system);
    WorkingState& state = window.form().state();
    state.cmbTime.append("120");
    state.cmbSpc.append("a.spc");
    system.ordinaryFiles.insert("/lists/a.spc");
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    button(window, "cmdPlay").click(); // shows the items

    auto& combo = box(window, qPrintable(name));
    EntryList& list = name == QLatin1String("cmbTime") ? state.cmbTime : state.cmbSpc;
    combo.setFocus();
    combo.lineEdit()->selectAll();
    QTest::keyClicks(combo.lineEdit(), typed);
    QCOMPARE(QString::fromStdString(list.currentText), typed);
    QTest::keyClick(combo.lineEdit(), Qt::Key_Return);
    button(window, "cmdOpen").setFocus(); // leaving the box keeps the text, too

    QCOMPARE(combo.count(), 1);
    QCOMPARE(list.count(), 1u);
    QCOMPARE(combo.currentText(), typed);
    QCOMPARE(QString::fromStdString(list.currentText), typed);
}

void MainWindowTest::pickedItemReachesTheState() {
    RecordingPlatform system;
    MainWindow window(system);
    WorkingState& state = window.form().state();
    for (const char* time : {"120", "240", "360"}) {
        state.cmbTime.append(time);
    }
    state.cmbSpc.append("a.spc");
    system.ordinaryFiles.insert("/lists/a.spc");
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    button(window, "cmdPlay").click();

    auto& times = box(window, "cmbTime");
    times.showPopup();
    QAbstractItemView* view = times.view();
    QTRY_VERIFY(view->isVisible());
    const QModelIndex third = view->model()->index(2, 0);
    view->scrollTo(third);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(third).center());
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(times.currentText(), QStringLiteral("360"));
    QCOMPARE(state.cmbTime.currentText, std::string("360"));
}

void MainWindowTest::dropDownOpensOnThePlayingEntry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed"); // a letter that starts a later item
    QTest::addColumn<int>("typedRow");
    QTest::addRow("name box") << "cmbSpc"
                              << "z" << 30;
    QTest::addRow("time box") << "cmbTime"
                              << "9" << 30;
}

// Forty entries, every time but one the same: the drop-down opens on the playing entry by its
// index, not on the first item that matches the box's text; the keys move on from there, and
// the box's text changes only when an item is picked.
void MainWindowTest::dropDownOpensOnThePlayingEntry() {
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(int, typedRow);
    RecordingPlatform system;
    MainWindow window(system);
    WorkingState& state = window.form().state();
    for (int i = 0; i < 40; ++i) {
        const std::string track = i == typedRow ? "zeta.spc" : "track" + std::to_string(i) + ".spc";
        state.cmbSpc.append(track);
        state.cmbTime.append(i == typedRow ? "900" : "120");
        system.ordinaryFiles.insert("/lists/" + track);
    }
    state.txtSpcCount = 25;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    button(window, "cmdPlay").click();

    auto& combo = box(window, qPrintable(name));
    const QString shown = combo.currentText();
    QCOMPARE(shown, name == QLatin1String("cmbSpc") ? QStringLiteral("track25.spc")
                                                    : QStringLiteral("120"));
    combo.setFocus();
    QTest::keyClick(&combo, Qt::Key_F4);
    QAbstractItemView* view = combo.view();
    QTRY_VERIFY(view->isVisible());
    QCOMPARE(view->currentIndex().row(), 25);
    QVERIFY(view->selectionModel()->isRowSelected(25, {}));
    QVERIFY(view->viewport()->rect().contains(view->visualRect(view->currentIndex())));

    QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(view->currentIndex().row(), 26);
    QTest::keyClicks(view, typed);
    QCOMPARE(view->currentIndex().row(), typedRow);
    QCOMPARE(combo.currentText(), shown);

    QTest::keyClick(view, Qt::Key_Escape);
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(combo.currentText(), shown);
    QCOMPARE(combo.count(), 40);
}

void MainWindowTest::dropDownIsAsWideAsItsLongestItem_data() {
    QTest::addColumn<int>("length");
    QTest::addRow("wider than the box") << 80;
    QTest::addRow("wider than the screen") << 5000;
}

void MainWindowTest::dropDownIsAsWideAsItsLongestItem() {
    QFETCH(int, length);
    RecordingPlatform system;
    MainWindow window(system);
    WorkingState& state = window.form().state();
    const std::string longName(static_cast<std::size_t>(length), 'W');
    state.cmbSpc.append("a.spc");
    state.cmbSpc.append(longName);
    state.cmbTime.append("120");
    state.cmbTime.append("130");
    system.ordinaryFiles.insert("/lists/a.spc");
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    button(window, "cmdPlay").click();

    auto& names = box(window, "cmbSpc");
    names.showPopup();
    QWidget* popup = names.view()->window();
    QTRY_VERIFY(popup->isVisible());
    const int textWidth =
        names.view()->fontMetrics().horizontalAdvance(QString::fromStdString(longName));
    const int screenWidth = names.screen()->availableGeometry().width();
    QVERIFY2(popup->width() >= std::min(textWidth, screenWidth - 40),
             qPrintable(QStringLiteral("popup %1 for text %2").arg(popup->width()).arg(textWidth)));
    QVERIFY(popup->width() <= screenWidth);
    names.hidePopup();
}

void MainWindowTest::closingTheWindowEndsTheProgram() {
    RecordingPlatform system;
    MainWindow window(system);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(QApplication::quitOnLastWindowClosed());
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
    bool closed = false;
    QTimer::singleShot(0, &window, [&] { closed = window.close(); });
    // Should closing not end the event loop, this ends it with a failure.
    QTimer failsafe;
    failsafe.setSingleShot(true);
    connect(&failsafe, &QTimer::timeout, qApp, [] { QApplication::exit(1); });
    failsafe.start(5000);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(closed); // nothing asked for confirmation
    QCOMPARE(lastClosed.count(), 1);
}

namespace {

// Three entries whose files are present; each started player shows a window titled as the
// entry's end looks for it. Shown in the boxes.
void setUpThreeEntries(MainWindow& window, RecordingPlatform& system) {
    WorkingState& state = window.form().state();
    for (const auto& [name, time] :
         {std::pair{"a.spc", "120"}, std::pair{"b.spc", "130"}, std::pair{"c.spc", "140"}}) {
        state.cmbSpc.append(name);
        state.cmbTime.append(time);
        system.ordinaryFiles.insert(std::string("/lists/") + name);
    }
    system.onLaunch = [&system](const RecordingPlatform::Launch& launch) {
        system.windowsByTitle[launch.path.substr(launch.path.rfind('/') + 1) + " - WinSPC"] = 7;
    };
    window.showState();
}

// Presses the window's buttons, each word one: play, pause, previous, stop, next.
void press(MainWindow& window, const QString& actions) {
    for (const QString& action : actions.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString name = QStringLiteral("cmd") + action.left(1).toUpper() + action.mid(1);
        button(window, qPrintable(name)).click();
    }
}

void showActive(MainWindow& window) {
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

PlayerIdentity playerOfProcess(std::uint64_t process) {
    PlayerIdentity player;
    player.process = process;
    return player;
}

} // namespace

void MainWindowTest::steeringButtons_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("accessibleName"); // what screen readers say
    QTest::addColumn<QString>("tip");
    QTest::addColumn<bool>("symbol");
    QTest::addRow("Open") << "cmdOpen"
                          << "Open Spc List"
                          << "Open Spc List"
                          << "Open a list (Ctrl+O)" << false;
    QTest::addRow("Play") << "cmdPlay"
                          << "Play"
                          << "Play"
                          << "Play (Ctrl+P)" << false;
    QTest::addRow("Pause") << "cmdPause"
                           << "Pause"
                           << "Pause"
                           << "Pause or resume (Ctrl+Space)" << false;
    QTest::addRow("Previous") << "cmdPrevious"
                              << ""
                              << "Previous"
                              << "Previous (Alt+Left)" << true;
    QTest::addRow("Stop") << "cmdStop"
                          << ""
                          << "Stop"
                          << "Stop (Ctrl+S)" << true;
    QTest::addRow("Next") << "cmdNext"
                          << ""
                          << "Next"
                          << "Next (Alt+Right)" << true;
}

// Each button's caption or symbol, the name it has for screen readers and its tooltip; the
// captions carry no mnemonic.
void MainWindowTest::steeringButtons() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, accessibleName);
    QFETCH(QString, tip);
    QFETCH(bool, symbol);
    RecordingPlatform system;
    MainWindow window(system);
    QPushButton& control = button(window, qPrintable(name));
    QCOMPARE(control.text(), caption);
    QCOMPARE(control.accessibleName().isEmpty() ? control.text() : control.accessibleName(),
             accessibleName);
    QCOMPARE(control.toolTip(), tip);
    QCOMPARE(control.icon().isNull(), !symbol);
    if (symbol) {
        const QImage image = control.icon().pixmap(control.iconSize()).toImage();
        QVERIFY(!image.isNull());
        bool drawn = false;
        for (int y = 0; y < image.height() && !drawn; ++y) {
            for (int x = 0; x < image.width() && !drawn; ++x) {
                drawn = qAlpha(image.pixel(x, y)) > 0;
            }
        }
        QVERIFY(drawn);
    }
}

void MainWindowTest::controlsFollowTheState_data() {
    QTest::addColumn<QString>("actions");
    QTest::addColumn<QString>("pauseCaption");
    QTest::addColumn<QStringList>("enabled"); // of Pause, Previous, Stop and Next
    QTest::addColumn<QString>("position");
    const QStringList none;
    const QStringList first{"cmdNext", "cmdPause", "cmdStop"};
    const QStringList later{"cmdNext", "cmdPause", "cmdPrevious", "cmdStop"};
    QTest::addRow("a list opened") << ""
                                   << "Pause" << none << "3 entries, 6:30";
    QTest::addRow("the first entry plays") << "play"
                                           << "Pause" << first << "1 / 3, 0:00 / 2:00";
    QTest::addRow("paused") << "play pause"
                            << "Resume" << first << "1 / 3, 0:00 / 2:00, paused";
    QTest::addRow("resumed") << "play pause pause"
                             << "Pause" << first << "1 / 3, 0:00 / 2:00";
    QTest::addRow("the second entry plays") << "play next"
                                            << "Pause" << later << "2 / 3, 0:00 / 2:10";
    QTest::addRow("paused on the second") << "play next pause"
                                          << "Resume" << later << "2 / 3, 0:00 / 2:10, paused";
    QTest::addRow("back to the first") << "play next previous"
                                       << "Pause" << first << "1 / 3, 0:00 / 2:00";
    QTest::addRow("next while paused") << "play pause next"
                                       << "Pause" << later << "2 / 3, 0:00 / 2:10";
    QTest::addRow("stopped") << "play next stop"
                             << "Pause" << none << "3 entries, 6:30";
    QTest::addRow("stopped while paused") << "play pause stop"
                                          << "Pause" << none << "3 entries, 6:30";
    QTest::addRow("the list ended") << "play next next next"
                                    << "Pause" << none << "The list has ended. 3 entries, 6:30";
    // Pressing a button that cannot be pressed does nothing.
    QTest::addRow("disabled buttons") << "stop next previous pause"
                                      << "Pause" << none << "3 entries, 6:30";
}

// After every press the buttons that can act are enabled, Pause reads Resume while paused,
// and the position line says where the list stands.
void MainWindowTest::controlsFollowTheState() {
    QFETCH(QString, actions);
    QFETCH(QString, pauseCaption);
    QFETCH(QStringList, enabled);
    QFETCH(QString, position);
    RecordingPlatform system;
    MainWindow window(system);
    setUpThreeEntries(window, system);
    press(window, actions);

    QCOMPARE(button(window, "cmdPause").text(), pauseCaption);
    QStringList enabledNow;
    for (const char* name : {"cmdNext", "cmdPause", "cmdPrevious", "cmdStop"}) {
        if (button(window, name).isEnabled()) {
            enabledNow << QString::fromLatin1(name);
        }
    }
    QCOMPARE(enabledNow, enabled);
    QCOMPARE(control<QLabel>(window, "lblPosition").text(), position);
    QCOMPARE(control<QLabel>(window, "lblPosition").accessibleName(), QStringLiteral("Position"));
}

void MainWindowTest::shortcutsPressTheButtons_data() {
    QTest::addColumn<QString>("before"); // buttons pressed first
    QTest::addColumn<QString>("focus");  // the control with the keyboard
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("launches"); // players started in all
    QTest::addColumn<bool>("clockOn");
    QTest::addColumn<bool>("paused");
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("dialogs"); // Open dialogs asked for
    QTest::addRow("Ctrl+P plays") << ""
                                  << "cmdOpen"
                                  << "Ctrl+P" << 1 << true << false << 0 << 0;
    QTest::addRow("Ctrl+P in the name box") << ""
                                            << "cmbSpc"
                                            << "Ctrl+P" << 1 << true << false << 0 << 0;
    QTest::addRow("Ctrl+O opens") << ""
                                  << "cmbTime"
                                  << "Ctrl+O" << 0 << false << false << 0 << 1;
    QTest::addRow("Ctrl+Space pauses") << "play"
                                       << "cmdOpen"
                                       << "Ctrl+Space" << 1 << true << true << 0 << 0;
    QTest::addRow("Ctrl+Space resumes") << "play pause"
                                        << "cmbSpc"
                                        << "Ctrl+Space" << 1 << true << false << 0 << 0;
    QTest::addRow("Ctrl+Space does not play") << ""
                                              << "cmdOpen"
                                              << "Ctrl+Space" << 0 << false << false << 0 << 0;
    QTest::addRow("Ctrl+S stops") << "play"
                                  << "cmbSpc"
                                  << "Ctrl+S" << 1 << false << false << 0 << 0;
    QTest::addRow("Alt+Right goes on") << "play"
                                       << "cmbTime"
                                       << "Alt+Right" << 2 << true << false << 1 << 0;
    QTest::addRow("Alt+Left goes back") << "play next"
                                        << "cmdPlay"
                                        << "Alt+Left" << 3 << true << false << 0 << 0;
    QTest::addRow("Alt+Left on the first entry") << "play"
                                                 << "cmdOpen"
                                                 << "Alt+Left" << 1 << true << false << 0 << 0;
    QTest::addRow("Alt+Right while stopped") << ""
                                             << "cmdOpen"
                                             << "Alt+Right" << 0 << false << false << 0 << 0;
}

// Each key does what its button does, wherever the keyboard is in the window, and nothing
// while its button cannot be pressed.
void MainWindowTest::shortcutsPressTheButtons() {
    QFETCH(QString, before);
    QFETCH(QString, focus);
    QFETCH(QString, keys);
    QFETCH(int, launches);
    QFETCH(bool, clockOn);
    QFETCH(bool, paused);
    QFETCH(int, entry);
    QFETCH(int, dialogs);
    RecordingPlatform system;
    MainWindow window(system);
    setUpThreeEntries(window, system);
    int asked = 0;
    window.platform().replaceFileChooser(
        [&asked](const std::string&, const std::vector<FileFilter>&) {
            ++asked;
            return std::vector<std::string>();
        });
    showActive(window);
    press(window, before);

    auto* target = window.findChild<QWidget*>(focus);
    QVERIFY(target != nullptr);
    target->setFocus();
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused != nullptr);
    QTest::keySequence(focused, QKeySequence(keys));

    const WorkingState& state = window.form().state();
    QCOMPARE(static_cast<int>(system.launches.size()), launches);
    QCOMPARE(state.clock.on(), clockOn);
    QCOMPARE(state.clock.paused(), paused);
    QCOMPARE(state.txtSpcCount, entry);
    QCOMPARE(asked, dialogs);
    QCOMPARE(button(window, "cmdPause").text(),
             paused ? QStringLiteral("Resume") : QStringLiteral("Pause"));
}

void MainWindowTest::pickingAnItemChoosesTheEntry_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("byEnter"); // else a click
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("launched");
    const QStringList none;
    QTest::addRow("clicked while stopped") << "" << false << 2 << none;
    QTest::addRow("Enter while stopped") << "" << true << 2 << none;
    QTest::addRow("clicked while playing")
        << "play" << false << 2 << QStringList({"/lists/a.spc", "/lists/c.spc"});
    QTest::addRow("Enter while playing")
        << "play" << true << 2 << QStringList({"/lists/a.spc", "/lists/c.spc"});
    QTest::addRow("Enter while paused")
        << "play pause" << true << 1 << QStringList({"/lists/a.spc", "/lists/b.spc"});
    QTest::addRow("the playing entry itself")
        << "play" << false << 0 << QStringList({"/lists/a.spc"});
}

// An item picked in the open drop-down becomes the current entry: while stopped, Play starts
// it; while an entry plays, it starts at once.
void MainWindowTest::pickingAnItemChoosesTheEntry() {
    QFETCH(QString, before);
    QFETCH(bool, byEnter);
    QFETCH(int, row);
    QFETCH(QStringList, launched);
    RecordingPlatform system;
    MainWindow window(system);
    setUpThreeEntries(window, system);
    showActive(window);
    press(window, before);

    auto& names = box(window, "cmbSpc");
    names.setFocus();
    QTest::keyClick(&names, Qt::Key_F4);
    QAbstractItemView* view = names.view();
    QTRY_VERIFY(view->isVisible());
    const QModelIndex item = view->model()->index(row, 0);
    view->setCurrentIndex(item);
    if (byEnter) {
        QTest::keyClick(view, Qt::Key_Return);
    } else {
        view->scrollTo(item);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
    }
    QTRY_VERIFY(!view->isVisible());

    const WorkingState& state = window.form().state();
    QCOMPARE(state.txtSpcCount, row);
    QStringList paths;
    for (const std::string& path : system.launchedPaths()) {
        paths << QString::fromStdString(path);
    }
    QCOMPARE(paths, launched);
    const QString name = QStringList({"a.spc", "b.spc", "c.spc"}).at(row);
    QCOMPARE(names.currentText(), name);
    QCOMPARE(box(window, "cmbTime").currentText(), QStringList({"120", "130", "140"}).at(row));
    QVERIFY(!state.clock.paused());

    // Play starts the chosen entry.
    if (!state.clock.on()) {
        press(window, "play");
        QCOMPARE(system.launchedPaths().back(), "/lists/" + name.toStdString());
    }
}

void MainWindowTest::browsingTheNameBoxChoosesNothing_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("how");
    for (const char* before : {"", "play"}) {
        const char* when = *before == '\0' ? "stopped" : "playing";
        for (const char* how : {"arrow down", "arrow up", "wheel", "escape", "typed name"}) {
            QTest::addRow("%s, %s", how, when) << before << how;
        }
    }
}

// Browsing the closed box with the arrow keys or the wheel, closing the drop-down with Escape
// and typing a name with Enter choose no entry: the first stays current, and Play (which
// starts it, or starts it again) puts its item back into the box.
void MainWindowTest::browsingTheNameBoxChoosesNothing() {
    QFETCH(QString, before);
    QFETCH(QString, how);
    RecordingPlatform system;
    MainWindow window(system);
    setUpThreeEntries(window, system);
    showActive(window);
    press(window, before);
    const std::size_t launchesBefore = system.launches.size();

    auto& names = box(window, "cmbSpc");
    names.setFocus();
    if (how == QLatin1String("arrow down")) {
        QTest::keyClick(&names, Qt::Key_Down);
        QTest::keyClick(&names, Qt::Key_Down);
    } else if (how == QLatin1String("arrow up")) {
        names.setCurrentIndex(2);
        QTest::keyClick(&names, Qt::Key_Up);
    } else if (how == QLatin1String("wheel")) {
        const QPointF inside(names.width() / 2.0, names.height() / 2.0);
        QWheelEvent wheel(inside, names.mapToGlobal(inside), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&names, &wheel);
    } else if (how == QLatin1String("escape")) {
        QTest::keyClick(&names, Qt::Key_F4);
        QAbstractItemView* view = names.view();
        QTRY_VERIFY(view->isVisible());
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(view->currentIndex().row(), 2);
        QTest::keyClick(view, Qt::Key_Escape);
        QTRY_VERIFY(!view->isVisible());
    } else {
        names.lineEdit()->selectAll();
        QTest::keyClicks(names.lineEdit(), QStringLiteral("c.spc"));
        QTest::keyClick(names.lineEdit(), Qt::Key_Return);
        QCOMPARE(names.currentText(), QStringLiteral("c.spc"));
    }

    const WorkingState& state = window.form().state();
    QCOMPARE(state.txtSpcCount, 0);
    QCOMPARE(system.launches.size(), launchesBefore);
    press(window, "play");
    QCOMPARE(system.launchedPaths().back(), std::string("/lists/a.spc"));
    QCOMPARE(names.currentText(), QStringLiteral("a.spc"));
}

void MainWindowTest::positionLineShowsWhatFits_data() {
    QTest::addColumn<int>("stopReason");
    QTest::addColumn<QString>("whole");
    QTest::addColumn<int>("widenedBy");
    QTest::addColumn<bool>("fits");
    const QString stopped =
        QStringLiteral("Stopped: no player was found for the entry. 3 entries, 6:30");
    QTest::addRow("short") << static_cast<int>(StopReason::None) << "3 entries, 6:30" << 0 << true;
    QTest::addRow("too long for the line")
        << static_cast<int>(StopReason::NoPlayer) << stopped << 0 << false;
    QTest::addRow("long, in a widened window")
        << static_cast<int>(StopReason::NoPlayer) << stopped << 250 << true;
}

// A text too wide for the line is cut short with an ellipsis and shown whole in its tooltip;
// screen readers read it whole, as the line's value and through its text. A window made wide
// enough shows it whole.
void MainWindowTest::positionLineShowsWhatFits() {
    QFETCH(int, stopReason);
    QFETCH(QString, whole);
    QFETCH(int, widenedBy);
    QFETCH(bool, fits);
    RecordingPlatform system;
    MainWindow window(system);
    setUpThreeEntries(window, system);
    window.form().state().stopReason = static_cast<StopReason>(stopReason);
    window.showState();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.resize(window.width() + widenedBy, window.height());
    QTRY_COMPARE(window.width(), 280 + widenedBy);

    auto& line = control<QLabel>(window, "lblPosition");
    QTRY_COMPARE(line.width(), 265 + widenedBy);
    QCOMPARE(line.fontMetrics().horizontalAdvance(whole) <= line.contentsRect().width(), fits);
    if (fits) {
        QCOMPARE(line.text(), whole);
        QVERIFY(line.toolTip().isEmpty());
    } else {
        QVERIFY(line.text().endsWith(QChar(0x2026)));
        QVERIFY(whole.startsWith(line.text().chopped(1)));
        QCOMPARE(line.toolTip(), whole);
    }
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&line);
    QVERIFY(read != nullptr);
    QCOMPARE(read->role(), QAccessible::StaticText);
    QCOMPARE(read->text(QAccessible::Name), QStringLiteral("Position"));
    QCOMPARE(read->text(QAccessible::Value), whole);
    QVERIFY(read->textInterface() != nullptr);
    QCOMPARE(read->textInterface()->characterCount(), static_cast<int>(whole.size()));
    QCOMPARE(read->textInterface()->text(0, static_cast<int>(whole.size())), whole);
}

// The entry's player pauses and plays again in its own window: the report comes on another
// thread, and the window follows it as one of its own events. Reports about another player
// change nothing, and Velquist asks nothing of the player.
void MainWindowTest::playerPausesReportedFromAnotherThread() {
    RecordingPlatform system;
    system.startedPlayers = {playerOfProcess(101)};
    MainWindow window(system);
    setUpThreeEntries(window, system);
    press(window, "play");
    const WorkingState& state = window.form().state();
    QCOMPARE(state.player.process, 101u);

    const auto report = [&window](std::uint64_t process, bool paused) {
        QSignalSpy shown(&window, &MainWindow::stateShown);
        std::thread([&window, process, paused] {
            window.platform().playerPauseChanged(playerOfProcess(process), paused);
        }).join();
        QVERIFY(shown.wait(10000));
    };
    report(202, true);
    QVERIFY(!state.clock.paused());

    report(101, true);
    QVERIFY(state.clock.paused());
    QCOMPARE(button(window, "cmdPause").text(), QStringLiteral("Resume"));
    QVERIFY(control<QLabel>(window, "lblPosition").text().endsWith(QLatin1String(", paused")));

    report(101, false);
    QVERIFY(!state.clock.paused());
    QCOMPARE(button(window, "cmdPause").text(), QStringLiteral("Pause"));
    QVERIFY(state.clock.on());
    QVERIFY(system.pauses.empty());
}

// A player whose processes a pause holds is continued when the window closes.
void MainWindowTest::closingLetsAHeldPlayerGo() {
    RecordingPlatform system;
    system.startedPlayers = {playerOfProcess(101)};
    system.pauseMeans[101] = PlayerPause::Suspended;
    MainWindow window(system);
    setUpThreeEntries(window, system);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    press(window, "play pause");
    QCOMPARE(system.pauses, std::vector<std::string>({"pause 101 suspended"}));
    QVERIFY(window.close());
    QCOMPARE(system.pauses,
             std::vector<std::string>({"pause 101 suspended", "resume 101 suspended"}));
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
