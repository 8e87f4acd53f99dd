#include "ui/qt/qt_platform.h"

#include "playback/play_clock.h"

#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QSignalBlocker>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace velquist {
namespace {

// How often a waiting handler looks whether its call has answered.
constexpr int kAnswerPollMilliseconds = 5;

QString fromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

// Qt reads a filter's patterns from the parentheses at the end of its text: a name that
// already ends in them ("Spc List (*.spl)") is used as it is, any other gets them appended.
QString nameFilter(const std::string& filterName, const std::string& pattern) {
    const QString name = fromUtf8(filterName);
    const QString patterns = QStringLiteral("(%1)").arg(fromUtf8(pattern));
    return name.endsWith(patterns) ? name : name + QLatin1Char(' ') + patterns;
}

// Qt's own file dialog keeps its history, last folder and view in the user's "QtProject"
// settings: it reads them when it opens and writes them whenever it closes, Cancel
// included. Velquist keeps no settings, so the user's settings are looked for below
// /dev/null, which is no folder: nothing can be read from there, and nothing written.
void keepNoDialogSettings() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
}

} // namespace

QtPlatform::QtPlatform(System& system, QWidget* window, std::function<void()> showCurrentState)
    : WindowPlatform(system, std::move(showCurrentState)), hostedBy_(system), window_(window),
      clock_(window) {
    keepNoDialogSettings();
    clock_.setObjectName(QStringLiteral("Timer1"));
    // An entry's time is counted in ticks, so a coarse timer's drift would add up over it.
    clock_.setTimerType(Qt::PreciseTimer);
    clock_.setInterval(kPlayClockTickMs);
    QObject::connect(&clock_, &QTimer::timeout, &clock_, [this] {
        if (std::exchange(backToWholeSeconds_, false)) {
            clock_.setInterval(kPlayClockTickMs);
        }
    });
}

QtPlatform::~QtPlatform() {
    hostedBy_.setWindowHost(nullptr);
    // A call still waiting on another program gets one more deadline to answer; one that has
    // not by then ends with the process, holding what it touches itself.
    const auto giveUp = std::chrono::steady_clock::now() + kEventDeadline;
    for (Worker& worker : workers_) {
        while (!worker.ended->load() && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kAnswerPollMilliseconds));
        }
        if (worker.ended->load()) {
            worker.thread.join();
        } else {
            worker.thread.detach();
        }
    }
}

void QtPlatform::joinEnded() {
    std::erase_if(workers_, [](Worker& worker) {
        if (!worker.ended->load()) {
            return false;
        }
        worker.thread.join();
        return true;
    });
}

bool QtPlatform::await(std::function<void()> call) {
    joinEnded();
    const auto now = std::chrono::steady_clock::now();
    if (!deadline_) {
        deadline_ = now + kEventDeadline;
    }
    if (now >= *deadline_) {
        return false;
    }
    // The thread keeps what the call touches itself: a call that ends after its deadline
    // frees nothing of the window's.
    const auto ended = std::make_shared<std::atomic<bool>>(false);
    workers_.push_back({std::thread([ended, call = std::move(call)] {
                            call();
                            ended->store(true);
                        }),
                        ended});

    QEventLoop loop;
    QTimer poll;
    const auto deadline = *deadline_;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (ended->load() || std::chrono::steady_clock::now() >= deadline) {
            loop.quit();
        }
    });
    poll.start(kAnswerPollMilliseconds);
    // The clock's ticks are let go by while the handler waits: every ending that waits here
    // starts the clock afresh or stops it.
    const QSignalBlocker ticksLetGo(clock_);
    waiting_ = true;
    if (!ended->load()) {
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    waiting_ = false;
    return ended->load();
}

void QtPlatform::playerPauseChanged(const PlayerIdentity& player, bool paused) {
    // Queued to the clock, which lives on the window's thread and goes with the platform: a
    // report still queued then is dropped with it.
    QMetaObject::invokeMethod(
        &clock_,
        [this, player, paused] {
            if (pauseChanged_) {
                pauseChanged_(player, paused);
            }
        },
        Qt::QueuedConnection);
}

std::uint64_t QtPlatform::nativeHandle() const {
    // The handle the window has, if any: asking for it never makes the window native early.
    return window_ != nullptr ? static_cast<std::uint64_t>(window_->effectiveWinId()) : 0;
}

void QtPlatform::showMessageBox(const std::string& text, MessageStyle style) {
    const QMessageBox::Icon icon =
        style == MessageStyle::Warning ? QMessageBox::Warning : QMessageBox::NoIcon;
    QMessageBox box(icon, QStringLiteral("Velquist"), fromUtf8(text), QMessageBox::Ok, window_);
    // The text is the program's own, never markup: show it as it stands.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

std::vector<std::string> QtPlatform::showOpenDialog(const std::string& title,
                                                    const std::vector<FileFilter>& filters) {
    QFileDialog dialog(window_, fromUtf8(title), fromUtf8(files().currentDirectory()));
    // Qt's own dialog behaves the same on every desktop: it lets a typed name through
    // unchecked, where a desktop's portal dialog might insist that the file exists.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    QStringList names;
    for (const FileFilter& filter : filters) {
        names.append(nameFilter(filter.name, filter.pattern));
    }
    dialog.setNameFilters(names);
    // Under the first type a typed name comes back as it is; under the others several files
    // are chosen at once, which Qt's dialog offers for existing files only.
    const auto modeFor = [first = names.value(0)](const QString& shown) {
        return shown == first ? QFileDialog::AnyFile : QFileDialog::ExistingFiles;
    };
    dialog.setFileMode(modeFor(dialog.selectedNameFilter()));
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog, modeFor](const QString& shown) { dialog.setFileMode(modeFor(shown)); });
    dialog.setWindowModality(Qt::ApplicationModal);
    std::vector<std::string> chosen;
    if (dialog.exec() != QDialog::Accepted) {
        return chosen;
    }
    for (const QString& file : dialog.selectedFiles()) {
        chosen.push_back(QFileInfo(file).absoluteFilePath().toStdString());
    }
    return chosen;
}

void QtPlatform::setClockRunning(bool on) {
    heldRemainingMs_.reset();
    // A clock released from a hold runs out the rest of its second first: back to whole
    // seconds. Otherwise its tick stays as it is (the window's tests count shorter ticks).
    if (std::exchange(backToWholeSeconds_, false)) {
        clock_.setInterval(kPlayClockTickMs);
    }
    if (on) {
        // start() on a running timer begins a fresh period: the entry's first second is whole.
        clock_.start();
    } else {
        clock_.stop();
    }
}

std::uint32_t QtPlatform::holdClock() {
    const int remaining = clock_.isActive() ? clock_.remainingTime() : kPlayClockTickMs;
    heldRemainingMs_ = std::clamp(remaining, 1, kPlayClockTickMs);
    backToWholeSeconds_ = false;
    clock_.stop();
    return static_cast<std::uint32_t>(kPlayClockTickMs - *heldRemainingMs_);
}

void QtPlatform::releaseClock() {
    if (!heldRemainingMs_) {
        return;
    }
    clock_.start(*std::exchange(heldRemainingMs_, std::nullopt));
    backToWholeSeconds_ = true;
}

} // namespace velquist
