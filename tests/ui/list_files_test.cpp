// Lists that reach the window without the Open dialog: given on the command line, or dropped
// on the window from a file manager. Each opens as a chosen list does, in order.

#include "platform/fake/recording_platform.h"
#include "ui/qt/main_window.h"
#include "window_test_support.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace velquist;
using namespace velquist::test;

class ListFilesTest : public QObject {
    Q_OBJECT
private slots:
    void droppedListsOpenInOrder();
    void dropWithAnItemThatIsNoLocalFileIsRefused();
    void dropWhileAMessageWaitsOpensAfterIt();
    void relativePathsMeanTheStartingFolder();
};

namespace {

// Drags `urls` over the window and drops them, as a file manager does; true when the window
// took the drag.
bool dragAndDrop(MainWindow& window, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    const QPoint where = window.rect().center();
    QDragEnterEvent enter(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent drop(QPointF(where), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    return drop.isAccepted();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

void ListFilesTest::droppedListsOpenInOrder() {
    RecordingPlatform system;
    system.fileContents["/music/a/first.spl"] = {true, "one.spc,120\r\n", {}};
    system.fileContents["/music/b/second.spl"] = {true, "two.spc,130\r\nthree.spc,140\r\n", {}};
    MainWindow window(system);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QVERIFY(dragAndDrop(window, {QUrl::fromLocalFile(QStringLiteral("/music/a/first.spl")),
                                 QUrl::fromLocalFile(QStringLiteral("/music/b/second.spl"))}));
    // Opened from the event loop, as every command from outside the window is.
    QTRY_COMPARE(items(box(window, "cmbSpc")), QStringList({"one.spc", "two.spc", "three.spc"}));
    QCOMPARE(items(box(window, "cmbTime")), QStringList({"120", "130", "140"}));
    QCOMPARE(system.cwd, std::string("/music/b"));
    QVERIFY(system.messages.empty());
    // No dialog was asked for.
    for (const std::string& call : system.log) {
        QVERIFY2(call.rfind("dialog", 0) != 0, call.c_str());
    }
}

void ListFilesTest::dropWithAnItemThatIsNoLocalFileIsRefused() {
    RecordingPlatform system;
    MainWindow window(system);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!dragAndDrop(window, {QUrl::fromLocalFile(QStringLiteral("/music/a/first.spl")),
                                  QUrl(QStringLiteral("https://example.org/list.spl"))}));
    QVERIFY(!dragAndDrop(window, {}));
    QVERIFY(system.log.empty());
}

// A list dropped while a message box waits for the user is opened once the box has gone, not
// from inside the box's own event loop, in the middle of the handler that showed it.
void ListFilesTest::dropWhileAMessageWaitsOpensAfterIt() {
    RecordingPlatform system;
    system.fileContents["/music/a/gone.spl"] = {true, "gone.spc,120\r\n", {}};
    system.fileContents["/music/b/second.spl"] = {true, "two.spc,130\r\n", {}};
    MainWindow window(system);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.openLists({QStringLiteral("/music/a/gone.spl")});
    QStringList itemsWhileShown{QStringLiteral("not seen")};
    whenModalOpens([&](QWidget& modal) {
        QVERIFY(dragAndDrop(window, {QUrl::fromLocalFile(QStringLiteral("/music/b/second.spl"))}));
        // Long enough for a command that is not held to have run.
        QTest::qWait(300);
        itemsWhileShown = items(box(window, "cmbSpc"));
        modal.close();
    });
    // The entry's file is not there: "Play" shows its message box.
    QTest::mouseClick(&button(window, "cmdPlay"), Qt::LeftButton);
    QCOMPARE(itemsWhileShown, QStringList({"gone.spc"}));
    QTRY_COMPARE(items(box(window, "cmbSpc")), QStringList({"gone.spc", "two.spc"}));
}

// Opening a list moves the current directory to its folder; a second relative path given on
// the command line still means the folder the program started in. With the real file system.
void ListFilesTest::relativePathsMeanTheStartingFolder() {
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("lists")));
    writeFile(home.filePath(QStringLiteral("lists/first.spl")), "one.spc,120\r\n");
    writeFile(home.filePath(QStringLiteral("lists/second.spl")), "two.spc,130\r\n");
    const QString startedIn = QDir::currentPath();
    QVERIFY(QDir::setCurrent(home.path()));

    const std::unique_ptr<System> native = makeNativeSystem();
    MainWindow window(*native);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QString shown;
    whenModalOpens([&shown](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        shown = box != nullptr ? box->text() : QStringLiteral("a modal window");
        modal.close();
    });
    window.openLists({QStringLiteral("lists/first.spl"), QStringLiteral("lists/second.spl")});
    QVERIFY(QDir::setCurrent(startedIn));

    QCOMPARE(shown, QString());
    QCOMPARE(items(box(window, "cmbSpc")), QStringList({"one.spc", "two.spc"}));
}

QTEST_MAIN(ListFilesTest)
#include "list_files_test.moc"
