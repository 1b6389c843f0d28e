/*
 * Builds, on first use, the fixed tables of picture sets and single pictures that callers read.
 * Each set pairs a PictureSet with its folder and an ordered list of entries. An entry's position
 * is its file number through itemFileName, so reordering entries renumbers the files. Entries
 * start from one uniform size per set, and a few indices are then overridden.
 */
#include "pictures/catalog.h"

namespace nimbora::catalog {

namespace {

// Gives every name the same 1x size. The names point to string literals, which live for the whole
// program.
QList<Entry> uniform(std::initializer_list<const char *> names, QSize size)
{
    QList<Entry> list;
    for (const char *n : names)
        list.append({n, size});
    return list;
}

QList<SetInfo> buildSets()
{
    QList<SetInfo> sets;

    QList<Entry> nimbora = uniform(
        {"na",  "010", "011", "021",     "022", "023",     "030-330", "041-042", "043-343",
         "051", "052", "061", "062-383", "063", "064-065", "081",     "083",     "088",
         "090", "092", "099", "100",     "310", "321",     "322",     "323",     "362 - Éjjel HÓZÁPOR",
         "381"},
        QSize(120, 120));
    // Entry 0, "na", is 120 by 96, shorter than the other 120 by 120 entries.
    nimbora[0].size = QSize(120, 96);
    sets.append({PictureSet::Nimbora, "nimbora", nimbora});

    QList<Entry> nimboraNew = uniform({"na",
                                       "010 - napos",
                                       "011 - pára",
                                       "021 - gyengen_felhos1",
                                       "022 - kozepesen_felhos",
                                       "023 - erosen_felhos",
                                       "030-330 - borult",
                                       "041-042 - gyenge_eso",
                                       "043-343 - eso",
                                       "051 - havaseso",
                                       "052 - onos_eso",
                                       "061 - hoszallingozas",
                                       "062-383 - havazas",
                                       "063 - eros_havazas",
                                       "064 - 065 - hofuvas",
                                       "081 - zapor",
                                       "083 - hozapor",
                                       "088 - jegeso",
                                       "090 - zivatar",
                                       "092-093-095 - szaraz_zivatar",
                                       "099 - jegeso_zivatar",
                                       "100 - köd",
                                       "310 - hold",
                                       "321 - gyengen_felhos_ejjel",
                                       "322 - kozepesen_felhos_ejjel",
                                       "323 - erosen_felhos_ejjel",
                                       "362 - hozapor_ejjel",
                                       "381 - zapor_ejjel"},
                                      QSize(128, 107));
    // Entry 0 of this set is 2 by 2 pixels rather than 128 by 107.
    nimboraNew[0].size = QSize(2, 2);
    sets.append({PictureSet::NimboraNew, "nimboranew", nimboraNew});

    QList<Entry> alert = uniform(
        {"alert_-10_fok", "alert_-5_fok", "alert_0_fok", "alert_27_fok", "alert_30_fok", "alert_35_fok"},
        QSize(20, 17));
    // Index 5 is "alert_35_fok", which is square unlike the other five.
    alert[5].size = QSize(20, 20);
    sets.append({PictureSet::Alert, "alert", alert});

    sets.append({PictureSet::Hold, "hold",
                 uniform({"hold_ujhold", "hold_elso_negyed", "hold_telehold", "hold_utolso_negyed"}, QSize(20, 20))});

    sets.append({PictureSet::Fav, "fav",
                 uniform({"fav_deselected_1", "fav_empty_1", "fav_deselected_2", "fav_empty_2", "fav_deselected_3",
                          "fav_empty_3", "fav_deselected_4", "fav_empty_4", "fav_selected_1", "fav_selected_2",
                          "fav_selected_3", "fav_selected_4"},
                         QSize(16, 16))});

    sets.append({PictureSet::Menu, "menu",
                 uniform({"nimbora", "moremap", "varoslista", "options", "refresh", "help", "exit", "card", "user1",
                          "user2", "talcara", "favorite", "omsz_logo"},
                         QSize(16, 16))});
    return sets;
}

} // namespace

const QList<SetInfo> &allSets()
{
    // The list is built once, on the first call, and later calls return the same list. Its order
    // is the order of appending: Nimbora, NimboraNew, Alert, Hold, Fav, Menu.
    static const QList<SetInfo> sets = buildSets();
    return sets;
}

const SetInfo &setInfo(PictureSet set)
{
    // A linear scan of the six sets. Passing a value without a set breaks the precondition,
    // because Q_UNREACHABLE provides no return value.
    for (const SetInfo &info : allSets()) {
        if (info.set == set)
            return info;
    }
    Q_UNREACHABLE();
}

QString itemFileName(int index, bool doubled)
{
    return QStringLiteral("%1%2.png")
        .arg(index, 2, 10, QLatin1Char('0'))
        .arg(doubled ? QStringLiteral("@2x") : QString());
}

const QList<int> &iconSizes()
{
    // Six sizes, and this is also the order of the icon entries in singles.
    static const QList<int> sizes{16, 32, 48, 64, 128, 256};
    return sizes;
}

const QList<Single> &singles()
{
    static const QList<Single> list = [] {
        QList<Single> l{{"background", QSize(160, 120)}, {"logo", QSize(236, 120)}, {"dialog", QSize(338, 136)}};
        // Paired with iconSizes by index, so the two arrays must keep the same length and order.
        // For example, i = 2 gives "icon/48" at 48 by 48.
        static const char *iconStems[] = {"icon/16", "icon/32", "icon/48", "icon/64", "icon/128", "icon/256"};
        for (int i = 0; i < iconSizes().size(); ++i)
            l.append({iconStems[i], QSize(iconSizes()[i], iconSizes()[i])});
        return l;
    }();
    return list;
}

QString doubledPath(const QString &path)
{
    if (path.endsWith(QLatin1String(".png")))
        return path.left(path.size() - 4) + QStringLiteral("@2x.png");
    return path + QStringLiteral("@2x");
}

} // namespace nimbora::catalog
