// How long opening a full list takes through the window, against filling two combo boxes
// item by item with addItems, and how long the name box's first drop-down takes to show.
//
//   open_bench [RUNS]    (run it under an X server: tests/support/with-x.sh -- open_bench)
//
// Each run uses a fresh window: "Open Spc List" with the dialog answered at once, so the
// time is reading the file, decoding, scanning and showing both lists.

#include "core/entry_list.h"
#include "platform/fake/recording_platform.h"
#include "ui/qt/main_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace velquist;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kEntries = static_cast<int>(EntryList::kCapacity);

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Lets the window system and Qt's posted work (layouts, paints) catch up.
void settle() {
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
    }
}

std::string listText() {
    std::string text;
    text.reserve(static_cast<std::size_t>(kEntries) * 20);
    char line[32];
    for (int i = 1; i <= kEntries; ++i) {
        std::snprintf(line, sizeof line, "track%05d.spc,120\r\n", i);
        text += line;
    }
    return text;
}

struct Figures {
    double open = 0;          // the click, to both boxes showing their lists
    double logic = 0;         // the Open command alone: read, decode, scan
    double showing = 0;       // the window showing what the Open command left
    double addItems = 0;      // two combo boxes filled with addItems
    double firstDropDown = 0; // the name box's first drop-down
    double addItemsDropDown = 0;
};

// The Open dialog answers with the list, then with Cancel.
void answerDialogWith(MainWindow& window, const std::string& listPath) {
    window.platform().replaceFileChooser(
        [&listPath, answered = false](const std::string&, const std::vector<FileFilter>&) mutable {
            const bool first = !answered;
            answered = true;
            return first ? std::vector<std::string>{listPath} : std::vector<std::string>{};
        });
}

double showDropDown(QComboBox& box) {
    settle();
    const auto start = Clock::now();
    box.showPopup();
    while (!box.view()->isVisible()) {
        QApplication::processEvents();
    }
    QApplication::processEvents();
    const double elapsed = millisecondsSince(start);
    box.hidePopup();
    settle();
    return elapsed;
}

Figures measureOnce(System& system, const std::string& listPath, const QStringList& names,
                    const QStringList& times) {
    Figures figures;

    MainWindow window(system);
    answerDialogWith(window, listPath);
    window.show();
    settle();
    auto* open = window.findChild<QPushButton*>(QStringLiteral("cmdOpen"));
    auto* nameBox = window.findChild<QComboBox*>(QStringLiteral("cmbSpc"));
    auto* timeBox = window.findChild<QComboBox*>(QStringLiteral("cmbTime"));

    auto start = Clock::now();
    open->click();
    QApplication::processEvents();
    figures.open = millisecondsSince(start);
    if (nameBox->count() != kEntries || timeBox->count() != kEntries) {
        std::fprintf(stderr, "the list did not load: %d names, %d times\n", nameBox->count(),
                     timeBox->count());
        std::exit(1);
    }
    figures.firstDropDown = showDropDown(*nameBox);

    // The two shares apart, on a second window: the Open command run on its own, then a
    // click that the dialog cancels, which leaves the window only showing the state.
    {
        MainWindow parts(system);
        answerDialogWith(parts, listPath);
        parts.show();
        settle();
        start = Clock::now();
        parts.form().cmdOpen_Click();
        figures.logic = millisecondsSince(start);
        start = Clock::now();
        parts.findChild<QPushButton*>(QStringLiteral("cmdOpen"))->click();
        QApplication::processEvents();
        figures.showing = millisecondsSince(start);
    }

    // The same two lists through the combo box's own item-by-item filling.
    QWidget other;
    auto* nameCopy = new QComboBox(&other);
    auto* timeCopy = new QComboBox(&other);
    for (QComboBox* copy : {nameCopy, timeCopy}) {
        copy->setEditable(true);
        copy->setInsertPolicy(QComboBox::NoInsert);
    }
    other.show();
    settle();
    start = Clock::now();
    nameCopy->addItems(names);
    timeCopy->addItems(times);
    QApplication::processEvents();
    figures.addItems = millisecondsSince(start);
    figures.addItemsDropDown = showDropDown(*nameCopy);
    return figures;
}

} // namespace

int main(int argc, char* argv[]) {
    // Keep freed memory in the process, so that later runs reuse what earlier ones freed:
    // their figures then measure the work, not the kernel mapping fresh pages for each large
    // buffer. The first run still starts with none of it.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    QTemporaryDir folder;
    const std::string text = listText();
    const QString path = folder.path() + QStringLiteral("/big.spl");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(text.data(), static_cast<qint64>(text.size())) !=
                static_cast<qint64>(text.size())) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    const std::string listPath = path.toStdString();

    // The real file system when there is a backend; else the bytes handed over up front, and
    // the file's reading is then not part of the figure.
    std::unique_ptr<System> native = makeNativeSystem();
    RecordingPlatform recording;
    recording.cwd = folder.path().toStdString();
    recording.fileContents[listPath] = {true, text, {}};
    System& system = native ? *native : static_cast<System&>(recording);

    QStringList names;
    QStringList times;
    for (int i = 1; i <= kEntries; ++i) {
        names << QStringLiteral("track%1.spc").arg(i, 5, 10, QLatin1Char('0'));
        times << QStringLiteral("120");
    }

    std::vector<Figures> all;
    all.reserve(static_cast<std::size_t>(runs));
    for (int run = 0; run < runs; ++run) {
        all.push_back(measureOnce(system, listPath, names, times));
    }
    const auto medianOf = [&all](double Figures::*field) {
        std::vector<double> values;
        values.reserve(all.size());
        for (const Figures& figures : all) {
            values.push_back(figures.*field);
        }
        return median(values);
    };
    const Figures& first = all.front();
    Figures typical;
    for (double Figures::*field :
         {&Figures::open, &Figures::logic, &Figures::showing, &Figures::addItems,
          &Figures::firstDropDown, &Figures::addItemsDropDown}) {
        typical.*field = medianOf(field);
    }

    std::printf("list of %d entries, %zu bytes, %s\n", kEntries, text.size(),
                native ? "read from disk" : "handed over in memory (no backend)");
    std::printf("%-58s %10s %10s\n", "", "first run", "median");
    const auto row = [&](const char* what, double Figures::*field, const char* goal) {
        std::printf("%-58s %7.2f ms %7.2f ms%s\n", what, first.*field, typical.*field, goal);
    };
    row("open through the window (read, decode, scan, show)", &Figures::open, "");
    row("  the Open command alone (read, decode, scan)", &Figures::logic, "");
    row("  the window showing its result alone", &Figures::showing, "");
    row("two combo boxes filled with addItems", &Figures::addItems, "");
    row("first drop-down of the name box", &Figures::firstDropDown, "  (goal < 16 ms)");
    row("first drop-down of an addItems box (rows measured)", &Figures::addItemsDropDown, "");
    const auto ratio = [](const Figures& f) { return f.open / f.addItems; };
    const auto showRatio = [](const Figures& f) { return f.showing / f.addItems; };
    std::printf("%-58s %10.3f %10.3f  (goal <= 0.200)\n", "open / addItems", ratio(first),
                ratio(typical));
    std::printf("%-58s %10.3f %10.3f\n", "showing alone / addItems", showRatio(first),
                showRatio(typical));
    std::printf("(%d runs, each with fresh windows)\n", runs);
    return 0;
}
