#include "scenes/play_scene.h"

void PlayScene::Awake() {
    _instance = this;
}

void PlayScene::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

PlayScene* PlayScene::Current() {
    return _instance.value().get();
}

void PlayScene::CreateReposPopup() {
    PlayScene* scene = Current();
    engine::GameObject* prompt = scene ? scene->_startPositionUI.get() : nullptr;
    if (!prompt) return;
    prompt->SetActive(true);
}

void PlayScene::ResetRankUI() {}
