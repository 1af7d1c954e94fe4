#pragma once

#include <glm/glm.hpp>

// The hits of play, delivered by the world manager's collision pass with
//   engine::Deliver(object, &IYouWereShot::YouWereShot);
// to every component of the struck object that implements the interface. Destructors are protected:
// these are roles a component plays, never owners of anything.

// A rock or saucer was hit by a player shot, or rammed the ship.
struct IYouWereShot {
    virtual void YouWereShot() = 0;
protected:
    ~IYouWereShot() = default;
};

// A powerup touched the ship.
struct IYouWereCollected {
    virtual void YouWereCollected() = 0;
protected:
    ~IYouWereCollected() = default;
};

// A shot or bomb struck something.
struct IYouHitATarget {
    virtual void YouHitATarget() = 0;
protected:
    ~IYouHitATarget() = default;
};

// The ship's hits; delta = ship position - position of what struck it.
struct IYouWereHitByARock {
    virtual void YouWereHitByARock(const glm::vec3& delta) = 0;
protected:
    ~IYouWereHitByARock() = default;
};

struct IYouWereHitByAnAlien {
    virtual void YouWereHitByAnAlien(const glm::vec3& delta) = 0;
protected:
    ~IYouWereHitByAnAlien() = default;
};

struct IYouWereShotByAnAlien {
    virtual void YouWereShotByAnAlien(const glm::vec3& delta) = 0;
protected:
    ~IYouWereShotByAnAlien() = default;
};
