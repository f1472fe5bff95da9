/*
 * Fills a new prototype's record; its slots are present but empty strings, where the default
 * constructor leaves them absent.
 */
#include "core/PrototypeData.h"

#include "core/DataAssetDatabase.h"

namespace game {

PrototypeData::PrototypeData(std::string id, engine::Embedded<Basis> b)
    : MyBasis(std::move(b)),
      MyElement(ShareAsset(DataAssetDatabase::GetElementS(ElementType::None))),
      PrototypeId(std::move(id)),
      MyModes(SLOT_COUNT, std::string()) {}

} // namespace game
