#pragma once
// Scenes are built by code registered under their names. A load replaces the
// active scene at the end of the frame: every object of the old scene is
// destroyed (persistent objects stay), then the builder makes the new scene's
// objects, which get Awake/OnEnable once the builder returns and Start on
// the next frame.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;

using SceneBuilder = std::function<void()>;

// Progress of an asynchronous load: 0 when asked, 0.5 after the first frame,
// 1 and done at the end of the frame that switched scenes.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }

private:
    friend class SceneLoader;
    float progress_ = 0.0f;
    bool done_ = false;
    int framesWaited_ = 0;
};

class SceneLoader {
public:
    void Register(std::string name, SceneBuilder builder);
    bool IsRegistered(std::string_view name) const;
    bool Load(std::string_view name);
    std::shared_ptr<AsyncOperation> LoadAsync(std::string_view name);
    int AddLoadedListener(std::function<void(Scene&)> listener);
    void RemoveLoadedListener(int id);

    // End of frame: carries out a due load.
    void Process();

private:
    struct Pending {
        std::string name;
        std::shared_ptr<AsyncOperation> op;  // null for a plain load
    };
    std::map<std::string, SceneBuilder, std::less<>> builders_;
    std::unique_ptr<Pending> pending_;
    std::vector<std::pair<int, std::function<void(Scene&)>>> listeners_;
    int nextListener_ = 1;
};

class SceneManager {
public:
    static void RegisterScene(std::string name, SceneBuilder builder);
    // False (logged) when no scene of that name is registered.
    static bool LoadScene(std::string_view name);
    // Null (logged) when no scene of that name is registered.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static Scene* GetActiveScene();
    static int AddSceneLoadedListener(std::function<void(Scene&)> listener);
    static void RemoveSceneLoadedListener(int id);
};

}  // namespace engine
