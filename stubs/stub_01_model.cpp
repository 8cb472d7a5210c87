// STAND-IN: the least model query the data store needs, until the model feature table (with
// every model's row and all the feature queries) replaces this file.
//
// Of the family, this build knows model 341 (domestic) and model 342 (international, variant by
// "SIMT"); a model without a row counts as domestic. "SMDL" is read on every call, 342 when it
// cannot be read.
#include "core/h_database.h"
#include "core/model.h"

BOOLEAN MODEL_bDomesticModel(void) {
    U32 u32Model = 0;
    if (!H_DATABASE_bFetchU32(FCID("SMDL"), &u32Model, nullptr, nullptr)) {
        u32Model = 342;
    }
    // Only model 342's row carries an international bit (bit 0).
    return u32Model == 342 ? FALSE : TRUE;
}
