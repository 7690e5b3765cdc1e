select &a, &&b, &&&c, &1, & d from t
DEFINE
DEFINEx = 1
  DEFINE a=1
