/*
 * Checks how cutQuestionIntoLines spreads QuestionText over numbered lines, from an empty text to
 * one longer than the store. Lines count from 1.
 */
#include "romaji/question_store.h"

#include <gtest/gtest.h>

using keyrova::romaji::QuestionStore;

TEST(QuestionStore, CutsTextIntoLinesOf28)
{
    auto store = std::make_unique<QuestionStore>();
    const std::pair<int, std::vector<int>> cases[]
        = { { 28, { 28 } }, { 29, { 28, 1 } }, { 56, { 28, 28 } }, { 0, {} } };
    for (const auto &[length, lengths] : cases) {
        store->QuestionText = QString(length, QLatin1Char('a'));
        store->cutQuestionIntoLines();
        for (size_t i = 0; i < lengths.size(); ++i)
            EXPECT_EQ(store->lineLength(int(i) + 1), lengths[i]) << length;
        EXPECT_TRUE(store->line(int(lengths.size()) + 1).isEmpty());
        EXPECT_EQ(store->QuestionTotalChars, length);
    }
}

TEST(QuestionStore, LineStartingWithAMarkDropsIt)
{
    auto store = std::make_unique<QuestionStore>();
    store->QuestionText = QString(27, QChar(0x3042)) + QStringLiteral("か゛き");
    store->cutQuestionIntoLines();
    EXPECT_EQ(store->line(2), QStringLiteral("き"));
    EXPECT_EQ(store->QuestionTotalChars, 29);
}

TEST(QuestionStore, TooLongTextStopsAtTheStoresEnd)
{
    auto store = std::make_unique<QuestionStore>();
    // Enough for 500 full lines, of which 399 are kept.
    store->QuestionText = QString(28 * 500, QLatin1Char('x'));
    store->cutQuestionIntoLines();
    EXPECT_EQ(store->LineCount, 399);
    EXPECT_TRUE(store->line(400).isEmpty());
    store->setKanaNo(401, 1, 5); // ignored
    store->setKanaEndMark(1, 61, 150); // ignored
    EXPECT_EQ(store->kanaNo(401, 1), 0);
    EXPECT_EQ(store->kanaEndMark(1, 61), 0);
}
