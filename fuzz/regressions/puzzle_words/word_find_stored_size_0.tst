[Main]
NumberSections=1
TestName=Sizes
NF=0

[Section1]
N=Words
UP=0
P=0
NQ=1

[1Quest1]
QT=5
QS=Find the words
QC=2
QP=2
CR_CCW=0
MWAC=0
QC1ANS=SUN
QC2ANS=MOON
