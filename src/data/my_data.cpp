#include "data/my_data.h"

namespace data {

void MyData::Init() {
  // The order matters only for the modification counts, which the file keeps.
  for (IdList* list : {&listHatAva, &listSkinAva, &listTatooAva, &listGlovesAva})
    if (list->Empty()) list->Add(0);
}

}  // namespace data
