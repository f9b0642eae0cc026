#include "ui/panels/MessageList.h"

#include <gtest/gtest.h>


namespace {

TMessageRecord Message(uint8_t kind, int line, std::string file = "/p/a.f", std::string text = {})
{
    TMessageRecord r;
    r.Kind = kind;
    r.Line = line;
    r.FileName = std::move(file);
    r.Text = text.empty() ? std::to_string(kind) + ":" + std::to_string(line) : text;
    return r;
}

std::vector<std::string> TopTexts(const TMessageList& list)
{
    std::vector<std::string> out;
    for (int id : list.Children(TMessageList::Root))
        out.push_back(list.Node(id).Record.Text);
    return out;
}

}  // namespace

TEST(MessageList, ErrorsFirstThenByLineOnInsertionAndAfterAnUpdate)
{
    for (bool update : {false, true}) {
        TMessageList list;
        list.SetActive({"/p/a.f", nullptr});
        if (update)
            list.BeginUpdate();
        list.Add(TMessageList::Root, Message(KindWarning, 30));
        list.Add(TMessageList::Root, Message(KindError, 50));
        list.Add(TMessageList::Root, Message(KindError, 10));
        if (update) {
            EXPECT_TRUE(list.EndUpdate());
        }
        EXPECT_EQ(TopTexts(list), (std::vector<std::string>{"0:10", "0:50", "1:30"})) << update;
        for (int row = 0; row < list.TopLevelCount(); ++row)
            EXPECT_EQ(list.RowOf(list.Children(TMessageList::Root)[row]), row);
    }
}

TEST(MessageList, TheActiveFileComesFirstWithinAKind)
{
    TMessageList list;
    list.SetActive({"/p/b.f", nullptr});
    list.BeginUpdate();
    list.Add(TMessageList::Root, Message(KindWarning, 1, "/p/b.f", "warn b"));
    list.Add(TMessageList::Root, Message(KindError, 5, "/p/a.f", "err a"));
    list.Add(TMessageList::Root, Message(KindError, 9, "/p/b.f", "err b"));
    list.Add(TMessageList::Root, Message(KindError, 2, "/p/c.f", "err c"));
    list.EndUpdate();
    EXPECT_EQ(TopTexts(list), (std::vector<std::string>{"err b", "err a", "err c", "warn b"}));
}

TEST(MessageList, DetailsKeepTheirOrderAndCopyIndentsByLevel)
{
    TMessageList list;
    list.BeginUpdate();
    int m = list.Add(TMessageList::Root, Message(KindWarning, 2, "/p/a.f", "Variables declared but never referenced:"));
    list.Add(m, Message(KindDetail, 9, "/p/a.f", "Z"));
    int d = list.Add(m, Message(KindDetail, 3, "/p/a.f", "Y"));
    list.Add(d, Message(KindSubMessage, 1, "/p/a.f", "sub"));
    list.Add(TMessageList::Root, Message(KindUnclassified, -1, "", "summary"));
    list.EndUpdate();
    EXPECT_EQ(list.CopyText(), "Variables declared but never referenced:\r\n    Z\r\n    Y\r\n        sub\r\nsummary\r\n");
    list.Clear();
    EXPECT_EQ(list.TopLevelCount(), 0);
    EXPECT_EQ(list.CopyText(), "");
}

TEST(MessageList, ManyMessagesOfSeveralFilesEndInOrder)
{
    TMessageList list;
    list.SetActive({"/p/f0.f", nullptr});
    list.BeginUpdate();
    for (int i = 0; i < 20000; ++i) {
        int m = list.Add(TMessageList::Root, Message(uint8_t(i % 3), 20000 - i, "/p/f" + std::to_string(i % 7) + ".f"));
        list.Add(m, Message(KindDetail, i, "/p/a.f"));
    }
    list.EndUpdate();
    const auto& top = list.Children(TMessageList::Root);
    for (size_t i = 1; i < top.size(); ++i)
        ASSERT_LE(TMessageList::Compare(list.Node(top[i - 1]).Record, list.Node(top[i]).Record, list.Active()), 0) << i;
}
