/*
 * Each adaptor forwards its D-Bus methods and property reads to the MprisService it is built with.
 * That service is the adaptor's QObject parent, so it owns them, and registering the service with
 * ExportAdaptors puts all three interfaces on its one object path. The player adaptor also relays
 * the service's seeked signal out as the interface's Seeked signal. The application adaptor
 * reduces the desktop's platform data to its activation token before calling the service.
 */
#include "ui/qt/mpris_adaptors.h"

#include "ui/qt/mpris_service.h"

namespace velquist {
namespace {

// A missing key or a non-string value gives an empty string, which activate treats as no token:
// nothing is put in the environment, and the window is still raised.
QString activationTokenOf(const QVariantMap& platformData) {
    return platformData.value(QStringLiteral("activation-token")).toString();
}

} // namespace

MprisRootAdaptor::MprisRootAdaptor(MprisService& service)
    : QDBusAbstractAdaptor(&service), service_(service) {}

void MprisRootAdaptor::Raise() {
    service_.raise();
}

void MprisRootAdaptor::Quit() {
    service_.quit();
}

MprisPlayerAdaptor::MprisPlayerAdaptor(MprisService& service)
    : QDBusAbstractAdaptor(&service), service_(service) {
    // The service emits seeked already in microseconds, so the value passes through unchanged.
    connect(&service, &MprisService::seeked, this, &MprisPlayerAdaptor::Seeked);
}

QString MprisPlayerAdaptor::playbackStatus() const {
    return service_.playbackStatus();
}

QVariantMap MprisPlayerAdaptor::metadata() const {
    return service_.metadata();
}

qlonglong MprisPlayerAdaptor::position() const {
    return service_.position();
}

bool MprisPlayerAdaptor::canGoNext() const {
    return service_.canGoNext();
}

bool MprisPlayerAdaptor::canGoPrevious() const {
    return service_.canGoPrevious();
}

bool MprisPlayerAdaptor::canPause() const {
    return service_.canPause();
}

bool MprisPlayerAdaptor::canPlay() const {
    return service_.canPlay();
}

void MprisPlayerAdaptor::Next() {
    service_.next();
}

void MprisPlayerAdaptor::Previous() {
    service_.previous();
}

void MprisPlayerAdaptor::Pause() {
    service_.pause();
}

void MprisPlayerAdaptor::PlayPause() {
    service_.playPause();
}

void MprisPlayerAdaptor::Stop() {
    service_.stop();
}

void MprisPlayerAdaptor::Play() {
    service_.play();
}

void MprisPlayerAdaptor::OpenUri(const QString& uri) {
    service_.openUri(uri);
}

ApplicationAdaptor::ApplicationAdaptor(MprisService& service)
    : QDBusAbstractAdaptor(&service), service_(service) {}

void ApplicationAdaptor::Activate(const QVariantMap& platformData) {
    service_.activate(activationTokenOf(platformData));
}

void ApplicationAdaptor::Open(const QStringList& uris, const QVariantMap& platformData) {
    service_.open(uris, activationTokenOf(platformData));
}

void ApplicationAdaptor::ActivateAction(const QString& /*name*/, const QVariantList& /*parameter*/,
                                        const QVariantMap& /*platformData*/) {
    // Every action name is refused with a NotSupported error reply; the arguments are never read.
    service_.refuseAction();
}

} // namespace velquist
