#include "mklist/natural_order.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <algorithm>

namespace velquist::mklist {

void sortNaturally(std::vector<std::string>& names) {
    // In the C locale Qt's collator compares code points and ignores numeric mode, so a
    // system set to C (or C.UTF-8) sorts as English does instead.
    QLocale locale;
    if (locale.language() == QLocale::C) {
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    }
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);

    struct Keyed {
        QString text;
        std::string name;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(names.size());
    for (std::string& name : names) {
        keyed.push_back({QString::fromStdString(name), std::move(name)});
    }
    std::sort(keyed.begin(), keyed.end(), [&collator](const Keyed& a, const Keyed& b) {
        const int order = collator.compare(a.text, b.text);
        return order != 0 ? order < 0 : a.name < b.name;
    });
    for (std::size_t i = 0; i < names.size(); ++i) {
        names[i] = std::move(keyed[i].name);
    }
}

} // namespace velquist::mklist
