// Reading the rules files: a broken file stops start-up with a clear reason; records read by
// element name, missing leaves as "" or 0.
#include "GameTestEnv.h"

namespace {

// Adds nothing to its base, because each test here replaces files first and then parses with a
// GameSettings of its own. The order matters: an override has to be in place before the file is
// read.
class RulesParse : public GameModelTest {};

TEST_F(RulesParse, BrokenFileStopsTheParseAndNamesTheFile) {
    // The last closing tag lacks its ">", so the text is not well-formed XML.
    runtime::overrideEmbeddedFile("rules/magic.xml", std::string("<magics><magic><id>0</id></magic"));
    GameSettings rules;
    auto result = rules.parseXML();
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(static_cast<bool>(result));
    // The result names the file by its asset name, while the message carries the path and the
    // reason.
    EXPECT_EQ(result.file, "MagicXML");
    EXPECT_NE(result.message.find("rules/magic.xml"), std::string::npos) << result.message;
    EXPECT_NE(result.message.find("does not parse"), std::string::npos) << result.message;
    EXPECT_TRUE(logHas("GameSettings.parseXML() stopped at MagicXML"));
    // The files before it were read, none after it.
    EXPECT_EQ(rules.getPropertyGameValueByID("life"), 1000);
    // A failed parse does not undo what it has read: params and players stay filled, while medals
    // and levels, which come later, are empty. Callers have to look at the result before they use
    // the records.
    EXPECT_FALSE(rules.players().empty());
    EXPECT_TRUE(rules.medals().empty());
    EXPECT_EQ(rules.getLevelTotal(), 0);
}

TEST_F(RulesParse, MissingFileStopsTheParse) {
    // Passing none makes the file absent, a different case from a file that is present but broken.
    runtime::overrideEmbeddedFile("rules/puzzle.xml", std::nullopt);
    GameSettings rules;
    auto result = rules.parseXML();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.file, "PuzzleXML");
    EXPECT_NE(result.message.find("missing"), std::string::npos);
}

TEST_F(RulesParse, FailedParseIsNotCachedAndSuccessIs) {
    runtime::overrideEmbeddedFile("rules/params.xml", std::string("<properties>"));
    EXPECT_FALSE(Assets::getSettings(Assets::PARAMS_XML));
    // The same asset is asked for again with text that parses. It can succeed only if the failure
    // before was not remembered.
    runtime::overrideEmbeddedFile("rules/params.xml", std::string("<properties/>"));
    auto first = Assets::getSettings(Assets::PARAMS_XML);
    ASSERT_TRUE(first);
    runtime::overrideEmbeddedFile("rules/params.xml", std::string("<other/>"));
    // The third text is well-formed too, yet the answer is the same pointer as before: once a
    // parse has succeeded, later changes to the file go unseen until the cache is cleared.
    EXPECT_EQ(Assets::getSettings(Assets::PARAMS_XML), first);
    EXPECT_FALSE(Assets::getSettings("NoSuchXML"));
}

TEST_F(RulesParse, ParamsTakeIdAndValueByPosition) {
    // The first child is taken as the id and the second as the value, whatever their names: name
    // and amount work as well as id and value. The score record has no second child and so reads
    // 0, and the spaces around 0.50 are dropped.
    runtime::overrideEmbeddedFile("rules/params.xml", std::string(R"(<properties>
        <property><name>life</name><amount>800</amount></property>
        <property><id>score</id></property>
        <!-- a comment is no record -->
        <property><id>koef</id><value> 0.50 </value></property>
      </properties>)"));
    GameSettings rules;
    ASSERT_TRUE(rules.parseXML().ok);
    EXPECT_EQ(rules.getPropertyGameValueByID("life"), 800);
    EXPECT_EQ(rules.getPropertyGameValueByID("score"), 0);
    EXPECT_EQ(rules.getPropertyGameValueByID("koef"), 0.5);
    EXPECT_EQ(rules.params().size(), 3u);
}

TEST_F(RulesParse, RecordsReadByNameWithDefaultsNotesAndRepeats) {
    // The side lists fire twice with different levels, has text between its elements and leaves
    // out most fields. Its spells sit inside a spells element, while the levels file below puts
    // the spell directly under its magic.
    runtime::overrideEmbeddedFile("rules/players.xml", std::string(R"(<players>
        <player>
          <coins>12.9</coins> // notes beside the leaves are not values
          <id>Ork</id>
          <magics defaultSpells="fire:random,water:boom">
            <magic><id>fire</id><spells><spell><id>random</id><level>1</level></spell></spells></magic>
            <magic><id>fire</id><spells><spell><id>random</id><level>3</level></spell></spells></magic>
          </magics>
          <medals><medal><id>attack</id><level>2</level></medal></medals>
        </player>
      </players>)"));
    runtime::overrideEmbeddedFile("rules/levels.xml", std::string(R"(<levels>
        <level><id>7.9</id><type>Evil</type>
          <magics>
            <magic><id>fire</id><spell><id>boom</id><level>2</level></spell></magic>
            <magic><id>fire</id><spell><id>boom</id><level>3</level></spell></magic>
            <magic><id>water</id></magic>
          </magics>
        </level>
      </levels>)"));
    GameSettings rules;
    ASSERT_TRUE(rules.parseXML().ok);
    // Coins keep their fraction, unlike the level id 7.9 further down, which becomes 7.
    EXPECT_EQ(rules.getPropertyPlayerByID("Ork", "coins"), 12.9);
    EXPECT_EQ(rules.getPropertyPlayerByID("Ork", "life"), 0);  // missing element
    EXPECT_EQ(rules.getSpellPlayerLevel("Ork", "fire", "random"), 3);  // the later magic wins
    EXPECT_EQ(rules.getSpellPlayerActive("Ork", 1), "water:boom");
    // The defaultSpells text is cut at the comma into two names at indexes 0 and 1, so index 2 is
    // a miss.
    EXPECT_EQ(rules.getSpellPlayerActive("Ork", 2), std::nullopt);
    EXPECT_EQ(rules.getMedalPlayerLevel("Ork", "attack"), 2);
    EXPECT_EQ(rules.getMedalPlayerLevel("Ork", "vampire"), 0);  // not listed: 0, like any miss
    // Level ids are cut toward zero; repeated magics both stay, slot n is the n-th.
    auto level = rules.findLevel(7);
    ASSERT_TRUE(level);
    // Here the first fire survives beside the second, unlike in the side record, where the later
    // one replaced it.
    EXPECT_EQ(rules.getSpellPropertyLevelEnemy(7, 1, "level"), "fire:2");
    EXPECT_EQ(rules.getSpellPropertyLevelEnemy(7, 2, "level"), "fire:3");
    EXPECT_EQ(rules.getSpellPropertyLevelEnemy(7, 3, "id"), std::nullopt);  // a magic without a spell
    // The level itself was found, so a leaf it lacks answers empty text or the number 0; only an
    // unknown level or field name gives a null value.
    EXPECT_EQ(*rules.getPropertyLevelEnemy(7, "background").text(), "");
    EXPECT_EQ(*rules.getPropertyLevelEnemy(7, "koefWeak").number(), 0);
    EXPECT_EQ(rules.getLevelMedalEnemy(7, "attack"), 0);
}

TEST_F(RulesParse, MagicFileStartsWithByteOrderMark) {
    auto text = runtime::embeddedFile("rules/magic.xml");
    ASSERT_TRUE(text);
    ASSERT_GE(text->size(), 3u);
    // embeddedFile() returns the raw bytes, so the three bytes of the UTF-8 mark still stand
    // before the first "<". The parse below has to get past them.
    EXPECT_EQ(text->substr(0, 3), "\xEF\xBB\xBF");
    GameSettings rules;
    ASSERT_TRUE(rules.parseXML().ok);
    // The record has the id "0" and the name "fire". Lookups such as getSpellVO("fire", "random")
    // reach it by the name.
    EXPECT_EQ(rules.magics().front()->id, "0");
    EXPECT_EQ(rules.magics().front()->name, "fire");
}

TEST_F(RulesParse, PuzzleReadsItsCellsAndAuto) {
    runtime::overrideEmbeddedFile("rules/puzzle.xml",
                                  std::string("<puzzle><box><row>2</row><col>3</col><type>Random</type></box></puzzle>"));
    GameSettings rules;
    ASSERT_TRUE(rules.parseXML().ok);
    // The puzzle element has no auto attribute, which reads as 0; the shipped file gives 1.
    EXPECT_EQ(GV::autoPuzzle, 0);
    ASSERT_EQ(GV::arrPuzzle.size(), 1u);
    EXPECT_EQ(GV::arrPuzzle[0]->type, "Random");
    EXPECT_EQ(GV::arrPuzzle[0]->row, 2);
    EXPECT_EQ(GV::arrPuzzle[0]->col, 3);
}

TEST_F(RulesParse, ASecondParseGivesTheSameRecordsAndTheNewFilesWin) {
    GameSettings rules;
    ASSERT_TRUE(rules.parseXML().ok);
    // Sizes after the first parse. The order counts, because counts[1] for players and counts[5]
    // for levels are used again at the end, and the second array must list the same containers in
    // the same places.
    const std::size_t counts[] = {rules.params().size(),  rules.players().size(), rules.magics().size(),
                                  rules.medals().size(),  rules.blocks().size(),  rules.levels().size(),
                                  GV::dicColors.size(),   GV::arrPuzzle.size()};
    const int autoPuzzle = GV::autoPuzzle;
    const auto firstCell = GV::arrPuzzle.front()->type;
    // Parsing again with the same object must replace the records and not append to them. That
    // holds for the static lists in GV as well, which outlive any one GameSettings.
    ASSERT_TRUE(rules.parseXML().ok);
    const std::size_t again[] = {rules.params().size(),  rules.players().size(), rules.magics().size(),
                                 rules.medals().size(),  rules.blocks().size(),  rules.levels().size(),
                                 GV::dicColors.size(),   GV::arrPuzzle.size()};
    for (std::size_t i = 0; i < std::size(counts); ++i) EXPECT_EQ(again[i], counts[i]) << i;
    EXPECT_EQ(GV::autoPuzzle, autoPuzzle);
    EXPECT_EQ(GV::arrPuzzle.front()->type, firstCell);

    // Changed files read anew: their records, not the earlier ones, answer the lookups.
    Assets::clearCache();
    // The cache has just been cleared; without that, the earlier successful parses would be reused
    // and none of these overrides would be read.
    runtime::overrideEmbeddedFile("rules/params.xml",
                                  std::string("<properties><property><id>life</id><value>800</value></property></properties>"));
    runtime::overrideEmbeddedFile("rules/colors.xml",
                                  std::string("<colorsettings><type><id>colorAtack</id><color>0x123456</color></type></colorsettings>"));
    runtime::overrideEmbeddedFile("rules/puzzle.xml",
                                  std::string("<puzzle auto=\"0\"><box><row>1</row><col>1</col><type>Random</type></box></puzzle>"));
    ASSERT_TRUE(rules.parseXML().ok);
    EXPECT_EQ(rules.params().size(), 1u);
    EXPECT_EQ(rules.getPropertyGameValueByID("life"), 800);
    // The files that were not replaced give as many records as before, so only the changed ones
    // differ.
    EXPECT_EQ(rules.players().size(), counts[1]);
    EXPECT_EQ(rules.levels().size(), counts[5]);
    ASSERT_EQ(GV::dicColors.size(), 1u);
    // The color is written as hexadecimal text with its 0x prefix and is stored as a number.
    EXPECT_EQ(GV::dicColors.at("colorAtack")->color, 0x123456u);
    EXPECT_EQ(GV::autoPuzzle, 0);
    ASSERT_EQ(GV::arrPuzzle.size(), 1u);
    EXPECT_EQ(GV::arrPuzzle[0]->type, "Random");
}

}  // namespace
