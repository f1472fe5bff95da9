#pragma once
// A side's resource counter: coal grows by CoalPerSecond of game time when
// brought up to date, takes gifts from the bus, and announces each change of
// its whole part.
namespace game {

class CoalFactory {
public:
    // Subscribes to "AddCoal" and "Game_Start"; the setter rules apply to the starting coal.
    CoalFactory(int coal, float coalPerSecond, int maxCoal, int side);
    ~CoalFactory();
    CoalFactory(const CoalFactory&) = delete;
    CoalFactory& operator=(const CoalFactory&) = delete;

    float Coal() const { return _coal; }
    // Clamped to MaxCoal; a change of the whole part is announced when the result is 0 or more.
    void SetCoal(float value);
    float CoalPerSecond() const { return _coalPerSecond; }
    void SetCoalPerSecond(float value) { _coalPerSecond = value; }
    int MaxCoal() const { return _maxCoal; }
    void SetMaxCoal(int value) { _maxCoal = value; }
    int side() const { return _side; }

    // Adds the coal made since the last update.
    void UpdateValues();

private:
    void AddCoal(int side, float amount);
    void OnGameStart();

    float timeOfTheLastUpdate = 0;
    float _coal = 0;
    int _side = 0;
    float _coalPerSecond = 0;
    int _maxCoal = 0;
};

} // namespace game
