/*
 * Checks the rules of InteractionManager one by one: its tables, the collision pass, waves,
 * saucers, the ship supply and the clearing of an arrival point. Most tests call BuildBareWorld
 * first, because the lists exist only while a manager does, then place objects by hand and run a
 * single frame or wait for a timed event. Wave, saucer and ship timers all run in the same world,
 * so a test of one holds the others back: KeepWaveGoing stops new waves and HideShip stops new
 * ships. Destroyed objects leave at the end of a frame, which is why a frame is often run before
 * refs are checked or the next case begins.
 */
#include "tests/game/WorldFixture.h"

#include "game/BombTypeBasicController.h"

#include "game/AlienTypeZunnSaucerController.h"

#include <cmath>

namespace {

class WorldManagerTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The tests compare score and counters with absolute numbers, so each has to begin from a
        // new game's state.
        STATE::InitGame();
    }
    // A rock far from everything that keeps the wave going, so no wave starts behind the test's back.
    static engine::Object* KeepWaveGoing() { return MakeRock(AsteroidFactory::SMALL, {0.0f, 0.0f, 25.0f}); }
    // Needs the bombs list, so BuildBareWorld must have run. The push is what makes the bomb known
    // to the manager.
    static engine::Object* MakeBomb(const glm::vec3& at) {
        engine::Object* bomb = engine::CreateObject("bomb");
        bomb->transform().SetPosition(at);
        bomb->AddComponent<BombTypeBasicController>();  // adds its collision sphere when it starts
        InteractionManager::bombs->push_back(bomb);
        return bomb;
    }
    // Only marks the objects, so the caller must run a frame before they are gone. Powerups and
    // the ship are left alone.
    static void ClearTheWorld() {
        for (auto* list : {&InteractionManager::asteroids(), &InteractionManager::aliens(), &InteractionManager::bombs()})
            for (const auto& ref : **list)
                if (ref) engine::Destroy(ref.Get());
        // This list holds shot components rather than objects, so the object has to be fetched for
        // the whole shot to go.
        for (const auto& ref : *InteractionManager::shots)
            if (ref) engine::Destroy(ref->GetObject());
    }
    // A ship that is in play but phased out: it touches nothing and no other ship is brought in.
    void HideShip() { BringInShip({0.0f, 0.0f, -40.0f})->SetPhazedState(false); }
    // A saucer: the manager only needs its place, its radius and its handler.
    static engine::Object* MakeStillSaucer(const glm::vec3& at) {
        engine::Object* saucer = AlienFactory::CreateZunnSaucer(at, AlienFactory::LARGE);
        // Set again after creation, so that the saucer stands exactly at the given point whatever
        // the factory does with its argument.
        saucer->transform().SetPosition(at);
        return saucer;
    }
};

// ---- tables ----

TEST_F(WorldManagerTest, ArcadeWaveSizesRepeatEveryTwentyOneWaves) {
    // One full cycle of 21 waves and then wave 22, which is back at 4. The second loop compares
    // waves 1 to 42 with 22 to 63, so three cycles have to agree.
    const int expected[] = {4, 7, 7, 10, 6, 6, 9, 5, 5, 8, 11, 4, 7, 10, 3, 6, 9, 9, 5, 8, 8, 4};
    for (int wave = 1; wave <= 22; ++wave)
        EXPECT_EQ(InteractionManager::ArcadeWaveRockCount(wave), expected[wave - 1]) << "wave " << wave;
    for (int wave = 1; wave <= 42; ++wave)
        EXPECT_EQ(InteractionManager::ArcadeWaveRockCount(wave), InteractionManager::ArcadeWaveRockCount(wave + 21));
}

TEST_F(WorldManagerTest, SmallSaucersGrowLikelierWithTheWave) {
    // The chance stops at 95 from wave 5 on, so a large saucer stays possible however long the
    // game lasts.
    const int expected[] = {10, 35, 60, 80, 95, 95, 95};
    for (int wave = 1; wave <= 7; ++wave)
        EXPECT_EQ(InteractionManager::SmallSaucerChancePercent(wave), expected[wave - 1]) << "wave " << wave;
}

TEST_F(WorldManagerTest, WaveKeepsGoingWhileEnoughRocksWrap) {
    // Must come before the loop, whose emplace creates the list.
    EXPECT_TRUE(InteractionManager::KeepWaveGoingByWrappingRocks()) << "no list at all";
    struct Case { ZunnViewMode view; int rocks; bool keep; };
    for (const Case& c : {Case{ZunnViewMode::BASIC, 0, false}, Case{ZunnViewMode::BASIC, 1, true},
                          Case{ZunnViewMode::THIRD, 4, false}, Case{ZunnViewMode::THIRD, 5, true}}) {
        SETTINGS::SetzunnViewMode(c.view);
        // The entries are empty refs, so the rule goes by the length of the list, not by living
        // rocks. One entry is enough in the basic view, five are needed in third person.
        InteractionManager::asteroids().emplace(static_cast<size_t>(c.rocks), engine::ObjectRef());
        EXPECT_EQ(InteractionManager::KeepWaveGoingByWrappingRocks(), c.keep) << c.rocks;
    }
}

// ---- the collision pass ----

TEST_F(WorldManagerTest, ShotsTouchingARockHitButSaucersNeedThemInside) {
    BuildBareWorld();
    struct Case { bool rock; float gap; bool hit; };
    // Gaps from the target's centre, in sums of radii: rock 1.5 + 0.5, saucer 1.1 + 0.5.
    for (const Case& c : {Case{true, 2.0f, true}, Case{true, 2.01f, false}, Case{false, 1.6f, false},
                          Case{false, 1.59f, true}}) {
        const glm::vec3 at(0.0f, 0.0f, 5.0f);
        engine::ObjectRef target = c.rock ? MakeRock(AsteroidFactory::LARGE, at) : MakeStillSaucer(at);
        RunFrames(1);  // the saucer starts and sets off toward the centre: hold it still
        if (auto* saucer = target->GetComponent<AlienTypeZunnSaucerController>()) saucer->velocity = glm::vec3(0.0f);
        // The frame just run may have moved the target, and with gaps of 0.01 at stake it has to
        // be back in place before the shot is made.
        target->transform().SetPosition(at);
        // The counter runs on through all four cases, so only the difference belongs to this one.
        const int hitsBefore = STATE::cs_thisgame().shots_hit;
        engine::ObjectRef shot = MakeShot(at + glm::vec3(c.gap, 0.0f, 0.0f))->GetObject();
        RunFrames(1);
        EXPECT_EQ(STATE::cs_thisgame().shots_hit - hitsBefore, c.hit ? 1 : 0) << (c.rock ? "rock " : "saucer ") << c.gap;
        EXPECT_EQ(!target, c.hit);
        EXPECT_EQ(!shot, c.hit) << "a shot that hits is removed at the end of that frame";
        ClearTheWorld();
        RunFrames(1);  // the target, its pieces, the shot
    }
}

TEST_F(WorldManagerTest, OneShotCanHitEveryRockItOverlapsInOneFrame) {
    BuildBareWorld();
    // Each centre is 1 unit from the shot, well within the 2.0 at which a large rock is hit. The
    // pass must not stop at the first rock it finds.
    engine::ObjectRef a = MakeRock(AsteroidFactory::LARGE, {-1.0f, 0.0f, 5.0f});
    engine::ObjectRef b = MakeRock(AsteroidFactory::LARGE, {1.0f, 0.0f, 5.0f});
    MakeShot({0.0f, 0.0f, 5.0f});
    RunFrames(1);
    EXPECT_EQ(STATE::cs_thisgame().shots_hit, 2);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(STATE::cs_thisgame().destroyed_asteroids_large, 2);
}

TEST_F(WorldManagerTest, ARockShotThisFrameStillRamsTheShip) {
    BuildBareWorld();
    KeepWaveGoing();
    BringInShip({0.0f, 0.0f, 0.0f});
    // The rock's centre is 2 units from the ship and 1.5 from the shot, so it touches both in the
    // same frame. Being shot does not take it out of the check against the ship, yet it must be
    // counted as destroyed only once.
    engine::ObjectRef rock = MakeRock(AsteroidFactory::LARGE, {2.0f, 0.0f, 0.0f});
    MakeShot({3.5f, 0.0f, 0.0f});
    RunFrames(1);
    EXPECT_EQ(STATE::cs_thisgame().shots_hit, 1);
    EXPECT_FALSE(STATE::pc1) << "a single rock destroys the ship in the arcade";
    EXPECT_TRUE(STATE::YouDiedThisWave);
    EXPECT_FALSE(rock);
    EXPECT_EQ(STATE::cs_thisgame().destroyed_asteroids_large, 1) << "broken once, though shot and rammed";
}

TEST_F(WorldManagerTest, ASaucerThatRamsTheShipIsDestroyedAsIfShot) {
    BuildBareWorld();
    KeepWaveGoing();
    BringInShip();
    // At 1 unit the saucer overlaps the ship. No shot is fired, so the counter and the 200 points
    // come from the ram alone.
    engine::ObjectRef saucer = MakeStillSaucer({1.0f, 0.0f, 0.0f});
    RunFrames(1);
    EXPECT_FALSE(STATE::pc1);
    EXPECT_FALSE(saucer);
    EXPECT_EQ(STATE::cs_thisgame().destroyed_saucers_large, 1);
    EXPECT_EQ(STATE::score, 200);
}

TEST_F(WorldManagerTest, AtMostOneBombStrikesPerFrame) {
    UseCampaign();  // shields keep the ship alive through the first strike
    BuildBareWorld();
    KeepWaveGoing();
    BringInShip();
    STATE::Shields = 1.0f;
    // Both bombs overlap the ship, and the one pushed first is the one that strikes.
    engine::ObjectRef first = MakeBomb({0.3f, 0.0f, 0.0f});
    engine::ObjectRef second = MakeBomb({-0.3f, 0.0f, 0.0f});
    RunFrames(1);
    ASSERT_TRUE(STATE::pc1);
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    // One strike costs between 0.35 and 0.5 of the shields. Two would take at least 0.7 and leave
    // no more than 0.3, so the lower bound also rules out a second hit.
    EXPECT_GE(STATE::Shields, 0.5f - 1e-6f);
    EXPECT_LE(STATE::Shields, 0.65f + 1e-6f);
}

TEST_F(WorldManagerTest, PowerupsInReachAreAllCollectedAndNearOnesPulled) {
    BuildBareWorld();
    KeepWaveGoing();
    BringInShip();
    // Both lie 0.5 from the ship, inside the contact distance of 1.7, so collecting the first must
    // not end the search.
    engine::ObjectRef a = GoodFactory::CreateGunenergy({0.5f, 0.0f, 0.0f}, 0.1f);
    engine::ObjectRef b = GoodFactory::CreateGunenergy({-0.5f, 0.0f, 0.0f}, 0.1f);
    const glm::vec3 nearAt(0.0f, 0.0f, -3.1f);  // 2 units beyond contact (1.1 + 0.6 = 1.7... pulled, not caught)
    engine::Object* near = GoodFactory::CreateGunenergy(nearAt, 0.1f);
    engine::Object* far = GoodFactory::CreateGunenergy({0.0f, 0.0f, -5.2f}, 0.1f);  // beyond 1.1 + 4
    RunFrames(1);
    EXPECT_EQ(STATE::cs_thisgame().powerups_collected, 2);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_TRUE(SoundWasAskedFor("pickup1"));
    // The pull weakens evenly with distance and reaches zero at 5.1. At 3.1 it is 15 * (1 -
    // 0.608), about 5.9 units a second, applied here for one frame.
    const float expected = 15.0f * (1.0f - 3.1f / 5.1f) * kStep;
    EXPECT_NEAR(glm::length(near->transform().position() - nearAt), expected, 1e-4f);
    EXPECT_GT(near->transform().position().z, nearAt.z) << "toward the ship";
    EXPECT_FLOAT_EQ(far->transform().position().z, -5.2f);
}

TEST_F(WorldManagerTest, APhasedOutShipTouchesNothingAndIsNotReplaced) {
    BuildBareWorld();
    KeepWaveGoing();
    PlayerController1* ship = BringInShip();
    STATE::ships = 3;
    ship->SetPhazedState(false);
    // The rock sits right on the ship and the powerup is well within pulling range, so either
    // would show an effect if the ship were still being checked.
    MakeRock(AsteroidFactory::LARGE, {0.0f, 0.0f, 0.0f});
    engine::Object* good = GoodFactory::CreateGunenergy({0.0f, 0.0f, 3.0f}, 0.1f);
    // Longer than the two and a half seconds after which a missing ship is replaced.
    RunSeconds(3.0f);
    EXPECT_EQ(STATE::pc1().Get(), ship);
    EXPECT_EQ(STATE::ships, 3);
    EXPECT_EQ(STATE::cs_thisgame().powerups_collected, 0);
    EXPECT_FLOAT_EQ(good->transform().position().z, 3.0f) << "not pulled";
}

// ---- waves ----

TEST_F(WorldManagerTest, FirstWaveStartsOneSecondIn) {
    BuildBareWorld();
    const int frames = FramesUntil([] { return STATE::wave == 1; }, 120);
    EXPECT_NEAR((frames + 1) * kStep, 1.0f, 2.5f * kStep);
    EXPECT_EQ(Count(InteractionManager::asteroids), 4);
    EXPECT_NE(FindMessage("WAVE 1!"), nullptr);
    EXPECT_EQ(FindMessage("WAVE 1!")->lineNo, 3);
    EXPECT_EQ(STATE::cs_thisgame().waves_completed, 0) << "the first wave completes nothing";
    // The wave banner has to be the only message.
    EXPECT_TRUE(MessageTexts().size() == 1) << "no perfect-wave award before the first wave";
}

TEST_F(WorldManagerTest, WaveSizesByModeAndView) {
    BuildBareWorld();
    // Without a ship in play a new one would arrive during the loop, and rocks near its arrival
    // point could be moved.
    HideShip();
    struct Case { bool campaign; ZunnViewMode view; int min, max; };
    for (const Case& c : {Case{false, ZunnViewMode::BASIC, 4, 4}, Case{false, ZunnViewMode::THIRD, 6, 8},
                          Case{true, ZunnViewMode::BASIC, 10, 10}, Case{true, ZunnViewMode::THIRD, 12, 14}}) {
        ProductConfiguration::EnableSkarvers = c.campaign;
        SETTINGS::SetzunnGameMode(c.campaign ? ZunnGameMode::SKARVERS : ZunnGameMode::ARCADE);
        SETTINGS::SetzunnViewMode(c.view);
        // Winds the game back for each case: wave 0 makes the next wave the first again, and the
        // manager is reset with it.
        STATE::wave = 0;
        InteractionManager::InitGame();
        // Removes the banner of an earlier arcade case, which FindMessage would otherwise find
        // during the campaign cases.
        SlidingMessage::Reset();
        ASSERT_GT(FramesUntil([] { return STATE::wave == 1; }, 120), 0);
        EXPECT_GE(Count(InteractionManager::asteroids), c.min) << c.campaign << " " << static_cast<int>(c.view);
        EXPECT_LE(Count(InteractionManager::asteroids), c.max);
        EXPECT_EQ(FindMessage("WAVE 1!") != nullptr, !c.campaign) << "only the arcade announces waves";
        for (const auto& ref : *InteractionManager::asteroids) engine::Destroy(ref.Get());
        RunFrames(1);
    }
}

TEST_F(WorldManagerTest, PerfectWavesPayRisingBonusesUntilAShipIsLost) {
    BuildBareWorld();
    HideShip();
    // Starting from 1 makes the next wave a completed one; going from 0 to 1 completes nothing and
    // pays nothing.
    STATE::wave = 1;
    struct Step { bool died; int bonus; int scoreGain; };
    // The bonus is shown before the multiplier and scored after it.
    const Step steps[] = {{false, 100, 200}, {false, 200, 400}, {true, 0, 0}, {false, 100, 200}};
    for (const Step& s : steps) {
        STATE::SetMultiplier(2);
        STATE::YouDiedThisWave = s.died;
        if (s.died) STATE::PerfectWaveBonus = 0;  // as a lost ship leaves it
        const int scoreBefore = STATE::score;
        const int waveBefore = STATE::wave;
        SlidingMessage::Reset();
        ASSERT_GT(FramesUntil([&] { return STATE::wave == waveBefore + 1; }, 120), 0);
        EXPECT_EQ(STATE::score - scoreBefore, s.scoreGain);
        EXPECT_EQ(STATE::PerfectWaveBonus, s.bonus);
        if (s.bonus > 0) {
            SlidingMessage* m = FindMessage("Perfect +" + std::to_string(s.bonus) + "!");
            ASSERT_NE(m, nullptr) << s.bonus;
            EXPECT_EQ(m->lineNo, -1);
        }
        EXPECT_FALSE(STATE::YouDiedThisWave);
        // Emptying the field is what makes the next wave due, so the following step can wait for
        // it.
        for (const auto& ref : *InteractionManager::asteroids) engine::Destroy(ref.Get());
    }
    // The wave in which a ship was lost counts as completed too.
    EXPECT_EQ(STATE::cs_thisgame().waves_completed, 4);
}

// ---- saucers ----

TEST_F(WorldManagerTest, SaucersComeAfterFifteenSecondsLessWaveTimesSaucersSoFar) {
    BuildBareWorld();
    KeepWaveGoing();
    HideShip();
    struct Case { int wave; int sent; float delay; };
    // The delay is 15 - wave * sent: 15 - 1 * 0 = 15, 15 - 2 * 3 = 9 and 15 - 4 * 2 = 7.
    for (const Case& c : {Case{1, 0, 15.0f}, Case{2, 3, 9.0f}, Case{4, 2, 7.0f}}) {
        STATE::wave = c.wave;
        // The wave number, the count and the timer are all set for each case, because the saucer
        // of the case before has changed the last two.
        InteractionManager::zunnSaucerCountThisWave = c.sent;
        InteractionManager::timeSinceNoZunnSaucer = 0.0f;
        const int frames = FramesUntil([] { return Count(InteractionManager::aliens) > 0; }, 20 * 60);
        EXPECT_NEAR(frames * kStep, c.delay, 1.5f * kStep) << "wave " << c.wave << " after " << c.sent;
        EXPECT_EQ(InteractionManager::zunnSaucerCountThisWave, c.sent + 1);
        // The saucer has to go before the next case, as the timer does not run while one is about.
        for (const auto& ref : *InteractionManager::aliens) engine::Destroy(ref.Get());
        RunFrames(1);
    }
}

TEST_F(WorldManagerTest, ShortSaucerDelaysBecomeARandomWaitOfThreeToTwelveSeconds) {
    BuildBareWorld();
    KeepWaveGoing();
    HideShip();
    for (int trial = 0; trial < 4; ++trial) {
        STATE::wave = 5;
        InteractionManager::zunnSaucerCountThisWave = 3;  // 15 - 15 = 0
        InteractionManager::timeSinceNoZunnSaucer = 0.0f;
        // The limit of 13 seconds lies just past the longest wait, so a saucer that never comes
        // fails the upper or lower bound instead of hanging the test.
        const int frames = FramesUntil([] { return Count(InteractionManager::aliens) > 0; }, 13 * 60);
        EXPECT_GE(frames * kStep, 3.0f - kStep);
        EXPECT_LE(frames * kStep, 12.0f + kStep);
        for (const auto& ref : *InteractionManager::aliens) engine::Destroy(ref.Get());
        RunFrames(1);
    }
}

TEST_F(WorldManagerTest, OnlyOneSaucerAtATime) {
    BuildBareWorld();
    KeepWaveGoing();
    HideShip();
    // A plain object is enough, since an entry in the list holds back the next saucer. It stays
    // for 30 seconds, twice the longest fixed delay, and the timer must still be at zero.
    InteractionManager::aliens->push_back(engine::CreateObject("a saucer that stays"));
    RunSeconds(30.0f);
    EXPECT_EQ(InteractionManager::aliens->size(), 1u);
    EXPECT_FLOAT_EQ(InteractionManager::timeSinceNoZunnSaucer, 0.0f);
}

TEST_F(WorldManagerTest, NoSaucersInTheCampaign) {
    UseCampaign();
    BuildBareWorld();
    KeepWaveGoing();
    HideShip();
    STATE::wave = 1;
    // In the arcade, wave 1 would have sent its first saucer after 15 seconds.
    RunSeconds(20.0f);
    EXPECT_EQ(Count(InteractionManager::aliens), 0);
}

// ---- ship supply ----

TEST_F(WorldManagerTest, ShipsArriveTwoAndAHalfSecondsAfterTheArrivalEffectStartsAtTwo) {
    BuildBareWorld();
    KeepWaveGoing();
    STATE::ships = 2;
    const int effect = FramesUntil([] { return SoundWasAskedFor("fx_hyperspacejump_trimmed"); }, 200);
    EXPECT_NEAR((effect + 1) * kStep, 2.0f, 1.5f * kStep);
    EXPECT_FALSE(STATE::pc1);
    // The second count starts where the first one ended, so the frames up to the effect are added
    // to get the time since the ship was missing.
    const int arrival = FramesUntil([] { return static_cast<bool>(STATE::pc1); }, 200) + effect;
    EXPECT_NEAR((arrival + 1) * kStep, 2.5f, 1.5f * kStep);
    EXPECT_EQ(STATE::ships, 1);
}

TEST_F(WorldManagerTest, NoShipLeftEndsTheGameWithoutAnArrivalEffect) {
    // Ending the game switches to this scene, and the fixture class here does not register it.
    engine::SceneManager::Register(STATE::s_HighscoresScene, [] {});
    BuildBareWorld();
    KeepWaveGoing();
    STATE::ships = 0;
    // The game ends at the moment the next ship would have come, after two and a half seconds, so
    // the checks stand at 2.4 and 2.6.
    RunSeconds(2.4f);
    EXPECT_EQ(STATE::gamesOver, 0);
    RunSeconds(0.2f);
    EXPECT_EQ(STATE::gamesOver, 1);
    EXPECT_FALSE(SoundWasAskedFor("fx_hyperspacejump_trimmed"));
    EXPECT_EQ(STATE::cs_alltime().games_completed, 1);
}

// ---- clearing an arrival point ----

TEST_F(WorldManagerTest, ArrivalPointIsClearedOfRocksHeadingForItAndOfSaucersAndBombs) {
    BuildBareWorld();
    struct Case { glm::vec3 at; glm::vec3 velocity; bool moved; };
    // Rocks are judged by where they will be, up to less than 2 seconds ahead. The first is at 10
    // - 3 * 1.75 = 4.75 by then and is moved; the second only gets to 12 - 3 * 1.75 = 6.75 and
    // stays.
    const Case cases[] = {
        {{10.0f, 0, 0}, {-3.0f, 0, 0}, true},   // within 6 at t = 1.75
        {{12.0f, 0, 0}, {-3.0f, 0, 0}, false},  // would be within 6 only at t = 2
        {{0, 0, 6.0f}, {0, 0, 0}, true},        // exactly at the distance counts
        {{0, 0, -6.5f}, {0, 0, 0}, false},
        {{9.0f, 0, 0}, {3.0f, 0, 0}, false},    // moving away
    };
    std::vector<engine::Object*> rocks;
    for (const Case& c : cases) rocks.push_back(MakeRock(AsteroidFactory::MEDIUM, c.at, c.velocity));
    engine::ObjectRef saucer = MakeStillSaucer({20.0f, 0, 0});
    engine::ObjectRef bomb = MakeBomb({-20.0f, 0, 0});
    InteractionManager::RelocateAllBadThingsNearHere(glm::vec3(0.0f), 6.0f);
    // Compared before any frame runs, because after one the rocks' own velocity would have changed
    // their positions as well.
    for (size_t i = 0; i < rocks.size(); ++i) {
        const glm::vec3 now = rocks[i]->transform().position();
        EXPECT_EQ(now != cases[i].at, cases[i].moved) << "rock " << i;
    }
    RunFrames(1);
    // Both stood 20 units away, far outside the 6 given, so saucers and bombs are removed whatever
    // their distance.
    EXPECT_FALSE(saucer);
    EXPECT_FALSE(bomb);
}

TEST_F(WorldManagerTest, ListsExistOnlyWhileTheManagerDoes) {
    EXPECT_FALSE(InteractionManager::shots);
    BuildBareWorld();
    EXPECT_TRUE(InteractionManager::shots && InteractionManager::bombs && InteractionManager::asteroids &&
                InteractionManager::goods && InteractionManager::aliens);
    BringInShip();
    // The lists are static but go with the manager, and so does the ship. The destruction takes
    // effect during the frame that follows.
    engine::Destroy(engine::FindComponent<InteractionManager>()->GetObject());
    RunFrames(1);
    EXPECT_FALSE(InteractionManager::shots || InteractionManager::asteroids || InteractionManager::aliens);
    EXPECT_FALSE(STATE::pc1);
}

}  // namespace
