// The two message boxes, as the Qt side of the platform shows them.

#include "platform/fake/recording_platform.h"
#include "ui/qt/main_window.h"
#include "window_test_support.h"

#include <QAbstractButton>
#include <QEvent>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace velquist;
using namespace velquist::test;

class MessageBoxTest : public QObject {
    Q_OBJECT
private slots:
    void boxLooksAsAsked_data();
    void boxLooksAsAsked();
    void boxesShowTheStateBeforeTheMessage();
    void listsHandedOverWhileABoxIsUpGiveOneBoxAfterIt();
};

namespace {

// What a test saw of a message box while it was open.
struct SeenBox {
    bool seen = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool modal = false;
    QWidget* parent = nullptr;
    QMessageBox::StandardButtons buttons;
    int buttonCount = 0;
};

// Notes the text of every message box as it opens and closes it; while the first is up, runs
// `whileFirstIsUp`.
class BoxWatcher : public QObject {
public:
    QStringList texts;
    std::function<void()> whileFirstIsUp;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box != nullptr && event->type() == QEvent::Show) {
            texts << box->text();
            if (texts.size() == 1 && whileFirstIsUp) {
                whileFirstIsUp();
            }
            QMetaObject::invokeMethod(box, "close", Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

void MessageBoxTest::boxLooksAsAsked_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<MessageStyle>("style");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::addRow("missing file, a warning") << "The file in the text box does not exist."
                                             << MessageStyle::Warning << QMessageBox::Warning;
    QTest::addRow("failed close request, plain")
        << "Error posting message." << MessageStyle::Plain << QMessageBox::NoIcon;
    // Shown as it stands, never read as markup.
    QTest::addRow("text that looks like markup")
        << "<b>a.spc</b> & more" << MessageStyle::Plain << QMessageBox::NoIcon;
}

void MessageBoxTest::boxLooksAsAsked() {
    QFETCH(QString, text);
    QFETCH(MessageStyle, style);
    QFETCH(QMessageBox::Icon, icon);
    RecordingPlatform system;
    MainWindow window(system);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    SeenBox seen;
    whenModalOpens([&seen](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        if (box == nullptr) {
            modal.close();
            return;
        }
        seen.seen = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.modal = box->isModal() && box->windowModality() == Qt::ApplicationModal;
        seen.parent = box->parentWidget();
        seen.buttons = box->standardButtons();
        seen.buttonCount = static_cast<int>(box->buttons().size());
        // The user sees the text plainly: no rich-text rendering of it.
        if (box->textFormat() != Qt::PlainText) {
            seen.text = QStringLiteral("(not plain text)");
        }
        box->button(QMessageBox::Ok)->click();
    });
    window.platform().showMessage(text.toStdString(), style);

    QVERIFY(seen.seen);
    QCOMPARE(seen.title, QStringLiteral("Velquist"));
    QCOMPARE(seen.text, text);
    QCOMPARE(seen.icon, icon);
    QVERIFY(seen.modal);
    QCOMPARE(seen.parent, &window);
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(seen.buttonCount, 1);
}

// A handler sets the boxes' texts and then shows its message: the user must see those texts
// while the message is up, not the ones from before the handler ran.
void MessageBoxTest::boxesShowTheStateBeforeTheMessage() {
    RecordingPlatform system;
    MainWindow window(system);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    WorkingState& state = window.form().state();
    state.cmbTime.append("120");
    state.cmbSpc.append("a.spc");
    state.cmbSpc.append("b.spc");
    state.cmbTime.currentText = "120";
    state.cmbSpc.currentText = "b.spc";

    QString shownTime;
    QString shownName;
    int shownNames = -1;
    whenModalOpens([&](QWidget& modal) {
        shownTime = box(window, "cmbTime").currentText();
        shownName = box(window, "cmbSpc").currentText();
        shownNames = box(window, "cmbSpc").count();
        modal.close();
    });
    window.platform().showMessage("The file in the text box does not exist.",
                                  MessageStyle::Warning);

    QCOMPARE(shownTime, QStringLiteral("120"));
    QCOMPARE(shownName, QStringLiteral("b.spc"));
    QCOMPARE(shownNames, 2);
}

// Two lists that cannot be read, handed over while a box is up, wait for it and then give one
// box between them.
void MessageBoxTest::listsHandedOverWhileABoxIsUpGiveOneBoxAfterIt() {
    RecordingPlatform system;
    MainWindow window(system);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    BoxWatcher watcher;
    qApp->installEventFilter(&watcher);
    watcher.whileFirstIsUp = [&window] {
        window.post([&window] { window.openLists({QStringLiteral("/lists/a.spl")}); });
        window.post([&window] { window.openLists({QStringLiteral("/lists/b.spl")}); });
    };
    window.platform().showMessage("The file in the text box does not exist.",
                                  MessageStyle::Warning);
    bool done = false;
    window.post([&done] { done = true; });
    QTRY_VERIFY_WITH_TIMEOUT(done && QApplication::activeModalWidget() == nullptr, 30000);
    QTest::qWait(200); // time for a box too many to show
    qApp->removeEventFilter(&watcher);
    QCOMPARE(watcher.texts,
             QStringList({QStringLiteral("The file in the text box does not exist."),
                          QStringLiteral("Cannot read the list file a.spl: No such file or "
                                         "directory.\n\nCannot read the list file b.spl: No "
                                         "such file or directory.")}));
}

QTEST_MAIN(MessageBoxTest)
#include "message_box_test.moc"
