[Main]
TestName=Shuffled
NumberSections=1
[Section1]
N=One
NQ=2
[1Quest1]
QT=2
QC=4
RANDQ=1
QS=Match <RNUM2> and <RNUM1
QC1TA=3
QC2TA=3
QC3TA=0
QC4TA=101
QC1ANS=Dog
QC2ANS=Cat
QC1ANM=Woof
QC3ANM=Meow <RNUM-4>
[1Quest2]
QT=0
QC=3
QC1ANS=
QC2ANS=  
QC3ANS=Rome
QC3TA=1
