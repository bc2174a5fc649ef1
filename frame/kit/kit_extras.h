// Kit operations over the engine's physics record, skeleton animations and image menus.
#pragma once

#include <string>

#include "engine/extras.h"

// A menu item of the two pictures whose handler is the parent's member selector, stretched by the
// screen factors, in a new menu at (x, y) added to the parent with draw order 0.
eng::MenuItemImage* createButton(eng::Node* parent, const std::string& normalFile, const std::string& selectedFile,
                                 eng::MenuItemImage::Handler handler, float x, float y);
template <class T>
eng::MenuItemImage* createButton(T* parent, const std::string& normalFile, const std::string& selectedFile,
                                 void (T::*selector)(eng::Ref*), float x, float y) {
    return createButton(static_cast<eng::Node*>(parent), normalFile, selectedFile,
                        [parent, selector](eng::Ref* sender) { (parent->*selector)(sender); }, x, y);
}

// Skeletons: from loaded data (set-up pose, "Idle" looping on track 0) or from files (no animation).
eng::SkeletonAnimation* createSkeletonAnimationWithData(eng::Node* parent, eng::SkeletonData* skeletonData,
                                                        float scale, eng::Vec2 point, int z);
eng::SkeletonAnimation* createSkeletonAnimation(eng::Node* parent, const std::string& jsonFile,
                                                const std::string& atlasFile, float scale, eng::Vec2 point, int z);
bool CompareRunningAnimation(eng::SkeletonAnimation* skeleton, const std::string& name);
void HideSlot(eng::SkeletonAnimation* skeleton, const std::string& name);
void ShowSlot(eng::SkeletonAnimation* skeleton, const std::string& name);
void HideSlotSubStr(eng::SkeletonAnimation* skeleton, const std::string& part);
void ShowSlotSubStr(eng::SkeletonAnimation* skeleton, const std::string& part);
void PrintAllAnimation(eng::SkeletonAnimation* skeleton);
void PrintAllSlots(eng::SkeletonAnimation* skeleton);
void PrintAllBones(eng::SkeletonAnimation* skeleton);
void PrintAllBonesPosition(eng::SkeletonAnimation* skeleton);
// One of the animations whose lower-cased name contains "tap", chosen at random ("NOTFOUND" when
// there is none); the chosen index becomes the skeleton's user data.
std::string GetRandomTapAnimation(eng::SkeletonAnimation* skeleton);
float GetAnimationDuration(eng::SkeletonAnimation* skeleton, const std::string& name);

// Physics (recorded only): 32 design units per physics unit, friction 0.2.
eng::Sprite* AddBox(eng::PhysicsWorld* world, eng::Node* parent, const std::string& file, float x, float y);
eng::PhysicsBody* AddWall(eng::PhysicsWorld* world, float x, float y, float width, float height);
bool AddGB2ShapeFile(const std::string& file);
eng::PhysicsBody* AddBodyUsingShapes(eng::PhysicsWorld* world, eng::Node* parent, const std::string& shapeName,
                                     float x, float y, bool dynamic);
