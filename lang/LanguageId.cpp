// Language identifiers of the language files, and the user's own language.
#include "lang/LanguageId.h"

#include <cstdlib>
#include <cctype>
#include <cstring>

namespace {

struct TLocaleId {
    const char* locale;  // language, or language_TERRITORY
    int id;
};

// The first entry of a language is its main identifier, used when the territory is unknown.
const TLocaleId kLocales[] = {
    {"en_US", 1033}, {"en_GB", 2057}, {"en_AU", 3081}, {"en_CA", 4105}, {"en_NZ", 5129}, {"en_IE", 6153},
    {"en_ZA", 7177}, {"en_IN", 16393},
    {"pt_BR", 1046}, {"pt_PT", 2070},
    {"es_ES", 3082}, {"es_MX", 2058}, {"es_AR", 11274}, {"es_CO", 9226}, {"es_CL", 13322}, {"es_PE", 10250},
    {"es_VE", 8202}, {"es_US", 21514}, {"es_UY", 14346}, {"es_EC", 12298},
    {"fr_FR", 1036}, {"fr_BE", 2060}, {"fr_CA", 3084}, {"fr_CH", 4108}, {"fr_LU", 5132},
    {"de_DE", 1031}, {"de_CH", 2055}, {"de_AT", 3079}, {"de_LU", 4103},
    {"it_IT", 1040}, {"it_CH", 2064},
    {"nl_NL", 1043}, {"nl_BE", 2067},
    {"sv_SE", 1053}, {"sv_FI", 2077},
    {"zh_CN", 2052}, {"zh_TW", 1028}, {"zh_HK", 3076}, {"zh_SG", 4100},
    {"ar_SA", 1025}, {"ar_EG", 3073}, {"ar_MA", 6145},
    {"ru_RU", 1049}, {"uk_UA", 1058}, {"be_BY", 1059}, {"pl_PL", 1045}, {"cs_CZ", 1029}, {"sk_SK", 1051},
    {"hu_HU", 1038}, {"ro_RO", 1048}, {"bg_BG", 1026}, {"hr_HR", 1050}, {"sl_SI", 1060}, {"sr_RS", 10266},
    {"el_GR", 1032}, {"tr_TR", 1055}, {"da_DK", 1030}, {"nb_NO", 1044}, {"no_NO", 1044}, {"nn_NO", 2068},
    {"fi_FI", 1035}, {"is_IS", 1039}, {"et_EE", 1061}, {"lv_LV", 1062}, {"lt_LT", 1063},
    {"ja_JP", 1041}, {"ko_KR", 1042}, {"he_IL", 1037}, {"fa_IR", 1065}, {"hi_IN", 1081}, {"th_TH", 1054},
    {"vi_VN", 1066}, {"id_ID", 1057}, {"ms_MY", 1086}, {"ca_ES", 1027}, {"eu_ES", 1069}, {"gl_ES", 1110},
    {"af_ZA", 1078}, {"sq_AL", 1052}, {"mk_MK", 1071}, {"ka_GE", 1079}, {"hy_AM", 1067}, {"az_AZ", 1068},
    {"kk_KZ", 1087}, {"ta_IN", 1097}, {"bn_IN", 1093}, {"ur_PK", 1056}, {"sw_KE", 1089},
};

}  // namespace

int LanguageIdFromLocale(const std::string& locale)
{
    // language[_TERRITORY][.codeset][@modifier]; "-" is accepted in place of "_".
    std::string name = locale.substr(0, locale.find_first_of(".@"));
    for (char& c : name)
        if (c == '-')
            c = '_';
    std::string language = name.substr(0, name.find('_'));
    std::string territory = name.find('_') == std::string::npos ? std::string() : name.substr(name.find('_') + 1);
    for (char& c : language)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : territory)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (language.empty())
        return 1033;
    std::string full = language + "_" + territory;
    for (const auto& entry : kLocales)
        if (full == entry.locale)
            return entry.id;
    for (const auto& entry : kLocales) {
        const char* sep = std::strchr(entry.locale, '_');
        size_t len = sep ? size_t(sep - entry.locale) : std::strlen(entry.locale);
        if (language.size() == len && language.compare(0, len, entry.locale, len) == 0)
            return entry.id;
    }
    return 1033;
}

int UserDefaultLanguageId()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return LanguageIdFromLocale(value);
    }
    return 1033;
}
