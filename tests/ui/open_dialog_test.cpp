// The Open dialog: Qt's own file dialog as the platform shows it, and the "Open Spc List"
// button that brings it up and loads the chosen list.

#include "platform/fake/recording_platform.h"
#include "ui/qt/main_window.h"
#include "window_test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace velquist;
using namespace velquist::test;

class OpenDialogTest : public QObject {
    Q_OBJECT
private slots:
    void dialogAsAsked_data();
    void dialogAsAsked();
    void typedNameComesBackAsFullPath_data();
    void typedNameComesBackAsFullPath();
    void spcFilesAreChosenSeveralAtOnce();
    void openButtonLoadsTheChosenList();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void leavesNoSettingsBehind_data();
    void leavesNoSettingsBehind();
};

namespace {

// What a test saw of the Open dialog while it was open.
struct SeenDialog {
    bool seen = false;
    QString caption;
    QStringList nameFilters;
    QString directory;
    bool qtOwn = false;
    bool modal = false;
    QFileDialog::FileMode fileMode = QFileDialog::ExistingFile;
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptSave;
};

void look(QFileDialog& dialog, SeenDialog& seen) {
    seen.seen = true;
    seen.caption = dialog.windowTitle();
    seen.nameFilters = dialog.nameFilters();
    seen.directory = dialog.directory().absolutePath();
    seen.qtOwn = dialog.testOption(QFileDialog::DontUseNativeDialog);
    seen.modal = dialog.isModal();
    seen.fileMode = dialog.fileMode();
    seen.acceptMode = dialog.acceptMode();
}

// Types `name` into the dialog's file-name box and presses Enter, as a user would. (Its
// folder view loads in the background, so choosing a file through the view could be lost.)
void typeName(QFileDialog& dialog, const QString& name) {
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (edit == nullptr) {
        dialog.reject();
        return;
    }
    edit->setFocus();
    if (name.contains(QLatin1Char('/'))) {
        // Typed one key at a time, each "/" would take the dialog into that folder while its
        // view still loads: a path goes in at once, as when pasted.
        edit->insert(name);
    } else {
        QTest::keyClicks(edit, name);
    }
    QTest::keyClick(edit, Qt::Key_Return);
    // A name the dialog did not take (say, a folder) leaves it open: end it for the test.
    if (dialog.isVisible()) {
        dialog.reject();
    }
}

// Answers the next Open dialog: records what it shows, then types `name` (Cancel when empty).
void answerNextDialog(SeenDialog& seen, const QString& name) {
    whenModalOpens([&seen, name](QWidget& modal) {
        auto* dialog = qobject_cast<QFileDialog*>(&modal);
        if (dialog == nullptr) {
            modal.close();
            return;
        }
        look(*dialog, seen);
        if (name.isEmpty()) {
            QTest::keyClick(dialog, Qt::Key_Escape);
        } else {
            typeName(*dialog, name);
        }
    });
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

bool logHas(const RecordingPlatform& system, const std::string& start) {
    return std::any_of(system.log.begin(), system.log.end(),
                       [&](const std::string& line) { return line.rfind(start, 0) == 0; });
}

// A two-entry list in a folder of its own, below the current directory.
struct ListInFolder {
    QTemporaryDir cwd;
    QString folder;
    QString path;
    QByteArray bytes = "first.spc,120\r\nsecond.spc,090\r\n";

    ListInFolder() {
        folder = cwd.path() + QStringLiteral("/lists");
        QDir().mkpath(folder);
        path = folder + QStringLiteral("/two.spl");
        writeFile(path, bytes);
    }
    void setUp(RecordingPlatform& system) const {
        system.cwd = cwd.path().toStdString();
        system.fileContents[path.toStdString()] = {true, bytes.toStdString(), {}};
    }
};

// Everything below `folder`, as paths relative to it.
QStringList everythingBelow(const QString& folder) {
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        found << QDir(folder).relativeFilePath(it.next());
    }
    return found;
}

} // namespace

void OpenDialogTest::dialogAsAsked_data() {
    QTest::addColumn<QString>("filterName");
    QTest::addColumn<QString>("expectedFilter");
    QTest::addRow("name that shows its pattern") << "Spc List (*.spl)"
                                                 << "Spc List (*.spl)";
    QTest::addRow("bare name") << "Spc List"
                               << "Spc List (*.spl)";
}

void OpenDialogTest::dialogAsAsked() {
    QFETCH(QString, filterName);
    QFETCH(QString, expectedFilter);
    QTemporaryDir cwd;
    RecordingPlatform system;
    system.cwd = cwd.path().toStdString();
    MainWindow window(system);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    SeenDialog seen;
    answerNextDialog(seen, {});
    const auto chosen =
        window.platform().chooseFilesToOpen("Open Spc List", {{filterName.toStdString(), "*.spl"}});

    QVERIFY(seen.seen);
    QCOMPARE(seen.caption, QStringLiteral("Open Spc List"));
    QCOMPARE(seen.nameFilters, QStringList{expectedFilter});
    QCOMPARE(seen.directory, cwd.path());
    QVERIFY(seen.qtOwn);
    QVERIFY(seen.modal);
    QCOMPARE(seen.fileMode, QFileDialog::AnyFile);
    QCOMPARE(seen.acceptMode, QFileDialog::AcceptOpen);
    QVERIFY(chosen.empty()); // Escape is Cancel
}

void OpenDialogTest::typedNameComesBackAsFullPath_data() {
    QTest::addColumn<QString>("typed");    // relative names are in the current directory
    QTest::addColumn<QString>("expected"); // relative to the current directory
    QTest::addColumn<bool>("createIt");
    QTest::addRow("existing list, full path") << "@/a.spl"
                                              << "a.spl" << true;
    QTest::addRow("existing list, bare name") << "a.spl"
                                              << "a.spl" << true;
    // No check that the file exists: the name comes back and reading it fails later.
    QTest::addRow("missing list") << "gone.spl"
                                  << "gone.spl" << false;
    QTest::addRow("other extension") << "notes.txt"
                                     << "notes.txt" << true;
}

void OpenDialogTest::typedNameComesBackAsFullPath() {
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(bool, createIt);
    QTemporaryDir cwd;
    const QString expectedPath = cwd.path() + QLatin1Char('/') + expected;
    if (createIt) {
        writeFile(expectedPath, "a.spc,120\r\n");
    }
    typed.replace(QLatin1Char('@'), cwd.path());
    RecordingPlatform system;
    system.cwd = cwd.path().toStdString();
    MainWindow window(system);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    SeenDialog seen;
    answerNextDialog(seen, typed);
    const auto chosen =
        window.platform().chooseFilesToOpen("Open Spc List", {{"Spc List (*.spl)", "*.spl"}});

    QVERIFY(seen.seen);
    QCOMPARE(chosen.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(chosen.front()), expectedPath);
}

// The button's dialog offers lists first, as ever, then SPC files; under the SPC type
// several files are chosen at once, and open as entries named from their folder.
void OpenDialogTest::spcFilesAreChosenSeveralAtOnce() {
    QTemporaryDir cwd;
    QByteArray spc(0x100, '\0');
    spc.replace(0, 33, "SNES-SPC700 Sound File Data v0.30");
    spc[0x23] = 27;
    for (const char* name : {"a.spc", "b.spc"}) {
        writeFile(cwd.path() + QLatin1Char('/') + QLatin1String(name), spc);
    }
    RecordingPlatform system;
    system.cwd = cwd.path().toStdString();
    for (const char* name : {"a.spc", "b.spc"}) {
        const std::string path = system.cwd + "/" + name;
        system.ordinaryFiles.insert(path);
        system.fileContents[path] = {true, spc.toStdString(), {}};
    }
    MainWindow window(system);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    SeenDialog seen;
    QFileDialog::FileMode spcMode = QFileDialog::AnyFile;
    whenModalOpens([&seen, &spcMode](QWidget& modal) {
        auto* dialog = qobject_cast<QFileDialog*>(&modal);
        if (dialog == nullptr) {
            modal.close();
            return;
        }
        look(*dialog, seen);
        dialog->selectNameFilter(dialog->nameFilters().value(1));
        emit dialog->filterSelected(dialog->nameFilters().value(1));
        spcMode = dialog->fileMode();
        // Both files picked in the view once it has listed the folder, as with Ctrl and the
        // mouse, then Open.
        auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
        if (view == nullptr ||
            !QTest::qWaitFor([view] { return view->model()->rowCount(view->rootIndex()) >= 2; })) {
            dialog->reject();
            return;
        }
        view->selectionModel()->clearSelection();
        for (const QString& name : {QStringLiteral("a.spc"), QStringLiteral("b.spc")}) {
            for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
                const QModelIndex index = view->model()->index(row, 0, view->rootIndex());
                if (index.data().toString() == name) {
                    view->selectionModel()->select(index, QItemSelectionModel::Select |
                                                              QItemSelectionModel::Rows);
                }
            }
        }
        QMetaObject::invokeMethod(dialog, "accept");
        if (dialog->isVisible()) {
            dialog->reject();
        }
    });
    button(window, "cmdOpen").click();

    QVERIFY(seen.seen);
    QCOMPARE(seen.nameFilters, QStringList({QStringLiteral("Spc List (*.spl)"),
                                            QStringLiteral("SPC files (*.spc)")}));
    QCOMPARE(seen.fileMode, QFileDialog::AnyFile); // lists: a typed name comes back unchecked
    QCOMPARE(spcMode, QFileDialog::ExistingFiles);
    QCOMPARE(window.form().state().cmbSpc.items(), (std::vector<std::string>{"a.spc", "b.spc"}));
    QCOMPARE(window.form().state().cmbTime.items(), (std::vector<std::string>{"150", "150"}));
}

// The whole way from the button: the dialog as the Open command asks for it, the list read
// and scanned into both boxes, and the current directory moved to the list's folder.
void OpenDialogTest::openButtonLoadsTheChosenList() {
    ListInFolder list;
    RecordingPlatform system;
    list.setUp(system);
    MainWindow window(system);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    SeenDialog seen;
    answerNextDialog(seen, list.path);
    QTest::mouseClick(&button(window, "cmdOpen"), Qt::LeftButton);
    QVERIFY(seen.seen);
    QCOMPARE(seen.caption, QStringLiteral("Open Spc List"));
    QCOMPARE(seen.nameFilters, QStringList({QStringLiteral("Spc List (*.spl)"),
                                            QStringLiteral("SPC files (*.spc)")}));
    QCOMPARE(seen.directory, list.cwd.path());

    QVERIFY(logHas(system, "cd " + list.folder.toStdString()));
    QVERIFY(logHas(system, "read " + list.path.toStdString()));
    QCOMPARE(items(box(window, "cmbSpc")), QStringList({"first.spc", "second.spc"}));
    QCOMPARE(items(box(window, "cmbTime")), QStringList({"120", "090"}));
    // Opening shows the entries but chooses none: the boxes' texts stay as they were.
    QCOMPARE(box(window, "cmbSpc").currentText(), QString());
    QCOMPARE(box(window, "cmbTime").currentText(), QString());
    QCOMPARE(window.form().state().cmbSpc.currentText, std::string());
}

void OpenDialogTest::cancelChangesNothing_data() {
    QTest::addColumn<bool>("loadFirst");
    QTest::addRow("fresh window") << false;
    QTest::addRow("after a list was loaded") << true;
}

void OpenDialogTest::cancelChangesNothing() {
    QFETCH(bool, loadFirst);
    ListInFolder list;
    RecordingPlatform system;
    list.setUp(system);
    MainWindow window(system);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto& names = box(window, "cmbSpc");
    auto& times = box(window, "cmbTime");

    if (loadFirst) {
        SeenDialog first;
        answerNextDialog(first, list.path);
        QTest::mouseClick(&button(window, "cmdOpen"), Qt::LeftButton);
        QVERIFY(first.seen);
        QCOMPARE(items(names), QStringList({"first.spc", "second.spc"}));
        names.setEditText(QStringLiteral("typed.spc"));
    }
    const QStringList namesBefore = items(names);
    const QStringList timesBefore = items(times);
    const QString nameText = names.currentText();
    const WorkingState before = window.form().state();
    const std::size_t logBefore = system.log.size();
    const std::string cwdBefore = system.cwd;

    SeenDialog seen;
    answerNextDialog(seen, {});
    QTest::mouseClick(&button(window, "cmdOpen"), Qt::LeftButton);

    QCOMPARE(items(names), namesBefore);
    QCOMPARE(items(times), timesBefore);
    QCOMPARE(names.currentText(), nameText);
    const WorkingState& after = window.form().state();
    QVERIFY(after.txtSpc == before.txtSpc);
    QCOMPARE(after.loadLength, before.loadLength);
    QCOMPARE(after.txtTotal, before.txtTotal);
    QCOMPARE(after.txtCount, before.txtCount);
    QCOMPARE(after.txtTimeCount, before.txtTimeCount);
    QCOMPARE(after.cmbSpc.currentText, before.cmbSpc.currentText);
    QCOMPARE(system.cwd, cwdBefore);
    // No file was read and the current directory was not moved.
    for (std::size_t i = logBefore; i < system.log.size(); ++i) {
        const std::string& line = system.log[i];
        QVERIFY2(line.rfind("cd ", 0) != 0, line.c_str());
        QVERIFY2(line.rfind("read ", 0) != 0 || line == "read ", line.c_str());
    }
}

void OpenDialogTest::leavesNoSettingsBehind_data() {
    QTest::addColumn<bool>("chooseAList");
    QTest::addRow("Cancel") << false;
    QTest::addRow("a list") << true;
}

// The home and configuration folders are fresh and empty for this program (see main): Qt's
// file dialog would store its history there when it closes, and the next run would read it.
void OpenDialogTest::leavesNoSettingsBehind() {
    QFETCH(bool, chooseAList);
    const QString home = QString::fromLocal8Bit(qgetenv("HOME"));
    const QString config = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
    ListInFolder list;
    RecordingPlatform system;
    list.setUp(system);
    {
        MainWindow window(system);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        SeenDialog seen;
        answerNextDialog(seen, chooseAList ? list.path : QString());
        QTest::mouseClick(&button(window, "cmdOpen"), Qt::LeftButton);
        QVERIFY(seen.seen);
        QCOMPARE(items(box(window, "cmbSpc")).size(), chooseAList ? 2 : 0);
    }
    QCoreApplication::processEvents();

    QCOMPARE(everythingBelow(home), QStringList());
    QCOMPARE(everythingBelow(config), QStringList());
}

// Qt Test's own main, with home and configuration folders of its own that start empty.
int main(int argc, char** argv) {
    const QTemporaryDir home;
    const QTemporaryDir config;
    if (!home.isValid() || !config.isValid()) {
        return 1;
    }
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    OpenDialogTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "open_dialog_test.moc"
