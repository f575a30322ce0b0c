#include "maker.h"

#ifndef TELVARIX_MAKER_SITE
#error "TELVARIX_MAKER_SITE must name the maker's web site"
#endif
#ifndef TELVARIX_SUPPORT_MAIL
#error "TELVARIX_SUPPORT_MAIL must name the support mail address"
#endif

namespace shell {

QString makerSite() {
    QString site = QStringLiteral(TELVARIX_MAKER_SITE);
    // Pages are joined to it, so it always ends with its slash.
    if (!site.endsWith(QLatin1Char('/')))
        site += QLatin1Char('/');
    return site;
}

QString sitePage(const QString& path) {
    return makerSite() + path;
}

QString supportMail() {
    return QStringLiteral(TELVARIX_SUPPORT_MAIL);
}

QString makerLines() {
    return kMakerName + QStringLiteral(", Самара\n© 2003–2026");
}

const std::array<MakerProduct, 4>& makerProducts() {
    static const std::array<MakerProduct, 4> products{{
        {QStringLiteral("Календарь Korvantex: праздники, памятные даты и напоминания"),
         sitePage(QStringLiteral("products/calendar/"))},
        {QStringLiteral("Конвертер валют Korvantex: пересчёт по курсам Банка России"),
         sitePage(QStringLiteral("products/converter/"))},
        {QStringLiteral("Почтовые индексы России: справочник отделений связи"),
         sitePage(QStringLiteral("products/postcodes/"))},
        {QStringLiteral("Записная книжка Korvantex: контакты, адреса и дни рождения"),
         sitePage(QStringLiteral("products/notebook/"))},
    }};
    return products;
}

} // namespace shell
