#pragma once

#include <vector>

#include "game/core/data/CustomerName.h"
#include "game/core/data/DataDecoRoom.h"
#include "game/core/data/DataMission.h"
#include "game/core/data/DataOder.h"
#include "game/core/data/DataOder2.h"
#include "game/core/data/DataProduct.h"
#include "game/core/data/ExcelLanguage.h"
#include "game/core/data/Oder.h"
#include "game/core/data/levelUp.h"

namespace hm {

// Every authored table of the game, as read from content/data.
struct GameData {
    DataProduct dataProduct;
    DataMission dataMission;
    DataDecoRoom DataDeco;
    std::vector<levelUp> dataLevelUp;
    std::vector<DataOder> dataOders;
    std::vector<DataOder2> dataOders2;
    Oder FirstOder;  // the scripted first order's lines; its gold and experience are set by the board
    std::vector<CustomerName> listnameCustomer;
    ExcelLanguage Language;
};

}  // namespace hm
