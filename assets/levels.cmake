# The level collections, made and checked by tools/levelsmith: the campaign
# and the levels of the day used when the level server fails.
list(APPEND FLUMORA_RESOURCE_FILES
  ${CMAKE_SOURCE_DIR}/assets/levels/DefaultLevels.xml
  ${CMAKE_SOURCE_DIR}/assets/levels/FallBackLotdLevels.xml
)
