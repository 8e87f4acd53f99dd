// The main window as the user first meets it: its frame, layout, focus order, the two entry
// boxes and the play clock.

#include "platform/fake/recording_platform.h"
#include "ui/qt/main_window.h"
#include "window_test_support.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <string>

using namespace velquist;
using namespace velquist::test;

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void layoutInPixels_data();
    void layoutInPixels();
    void captionAndIcon();
    void fixedDialogFrame();
    void windowManagerOffersOnlyClose();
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

void MainWindowTest::fixedDialogFrame() {
    RecordingPlatform system;
    MainWindow window(system);
    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QCOMPARE(window.minimumSize(), window.maximumSize());

    // No button is the default or the cancel one.
    for (const char* name : {"cmdOpen", "cmdPlay"}) {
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
// or maximize button; and what the window manager makes of the fixed size: no resizing or
// maximizing. (Openbox keeps "minimize" in its own window menu whatever a window asks.)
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
    for (const char* refused : {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                                "_NET_WM_ACTION_RESIZE"}) {
        QVERIFY2(!actions.contains(QLatin1String(refused)), qPrintable(actions));
    }
    for (const char* offered : {"_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_MOVE"}) {
        QVERIFY2(actions.contains(QLatin1String(offered)), qPrintable(actions));
    }
    QCOMPARE(windowProperty(window.winId(), "_NET_WM_WINDOW_TYPE"),
             QStringLiteral("_NET_WM_WINDOW_TYPE_NORMAL"));
}

void MainWindowTest::focusMovesInDesignOrder() {
    RecordingPlatform system;
    MainWindow window(system);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    const auto focused = [&](const char* name) {
        QWidget* focus = QApplication::focusWidget();
        auto* control = window.findChild<QWidget*>(QString::fromLatin1(name));
        return focus != nullptr && (focus == control || control->isAncestorOf(focus));
    };
    QVERIFY(focused("cmdOpen"));
    // Tab goes round the four visible controls and comes back to the first.
    for (const char* next : {"cmdPlay", "cmbSpc", "cmbTime", "cmdOpen"}) {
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
    // Exactly the four controls, each a visible child of the window; nothing more shows.
    const auto children = window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QStringList shown;
    for (QWidget* child : children) {
        if (child->isVisible()) {
            shown << child->objectName();
        }
    }
    shown.sort();
    QCOMPARE(shown, QStringList({"cmbSpc", "cmbTime", "cmdOpen", "cmdPlay"}));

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

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
